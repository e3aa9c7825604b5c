#include "components/ComponentKinds.h"

#include "components/Button3D.h"
#include "components/PicPanel.h"
#include "components/ShadowPanel.h"
#include "components/Text3DPanel.h"
#include "toolkit/forms/ToolkitKinds.h"
#include "toolkit/graphics/Bitmap.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// The format of stored picture data by its signature; empty when it is none of Qt's own.
const char* PictureFormat(const std::string& bytes)
{
    if (bytes.compare(0, 2, "BM") == 0)
        return "BMP";
    if (bytes.compare(0, 4, "\x89PNG") == 0)
        return "PNG";
    return "";
}

// A picture of one of Qt's own formats is read without asking every image plugin first, which
// loads them all.
QImage ReadPicture(const std::string& bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, PictureFormat(bytes));
    reader.setAutoDetectImageFormat(*PictureFormat(bytes) == '\0');
    return reader.read();
}

} // namespace

void RegisterComponentKinds(TClassRegistry& r)
{
    r.RegisterKind("TText3DPanel", "TPanel", [](TComponent* owner) { return new TText3DPanel(owner); });
    r.RegisterProperty("TText3DPanel", "Caption", TextProperty(&TText3DPanel::SetCaption));
    r.RegisterProperty("TText3DPanel", "DetectColor", ColorProperty(&TText3DPanel::SetDetectColor));
    r.RegisterProperty("TText3DPanel", "DisableColor", ColorProperty(&TText3DPanel::SetDisableColor));
    r.RegisterProperty("TText3DPanel", "CapShadow", ColorProperty(&TText3DPanel::SetCapShadow));
    r.RegisterProperty("TText3DPanel", "CapShadowDX", IntProperty(&TText3DPanel::SetCapShadowDX));
    r.RegisterProperty("TText3DPanel", "DetectMouse", BoolProperty(&TText3DPanel::SetDetectMouse));

    r.RegisterKind("TButton3D", "TText3DPanel", [](TComponent* owner) { return new TButton3D(owner); });

    r.RegisterKind("TPicPanel", "TPanel", [](TComponent* owner) { return new TPicPanel(owner); });
    // The image goes straight into the owned picture, as a stored form loads it.
    r.RegisterProperty("TPicPanel", "Picture", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        const QImage image = ReadPicture(v.AsData());
        if (image.isNull())
            throw Exception("Invalid picture data");
        KindCast<TPicPanel>(c).Picture()->Bitmap().SetImage(image);
    });

    r.RegisterKind("TShadowPanel", "TPanel", [](TComponent* owner) { return new TShadowPanel(owner); });
    r.RegisterProperty("TShadowPanel", "ParentShadow", IntProperty(&TShadowPanel::SetParentShadow));
    // The target may be described later than its shadow: bound once every component exists.
    r.RegisterProperty(
        "TShadowPanel", "ParentPanel", [](TComponent& c, const TPropValue& v, TLoadContext& context) {
            auto* shadow = &KindCast<TShadowPanel>(c);
            const std::string target = v.AsIdent();
            context.Defer([shadow, target, &context] {
                auto* panel = dynamic_cast<TPanel*>(context.Root().FindComponent(target));
                if (panel == nullptr)
                    throw Exception(shadow->Name() + ".ParentPanel: panel " + target + " not found");
                shadow->SetParentPanel(panel);
            });
        });
}
