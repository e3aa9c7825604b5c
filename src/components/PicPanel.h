#pragma once

#include "toolkit/controls/Panel.h"
#include "toolkit/graphics/Picture.h"

#include <memory>

// A panel whose inside (within its bevels) is covered with its picture's bitmap, repeated from the
// panel's top-left corner. The picture is owned and lives exactly as long as the panel.
class TPicPanel : public TPanel
{
public:
    explicit TPicPanel(TComponent* owner);

    std::string ClassName() const override { return "TPicPanel"; }

    // The owned picture itself; code may load an image straight into it.
    TPicture* Picture() const { return m_picture.get(); }
    // Copies value's bitmap into the owned one (nullptr empties it); a picture without a bitmap
    // raises EConvertError and the tile stays. No repaint: the tile shows at the next paint.
    void SetPicture(const TPicture* value);

protected:
    void Paint() override;

private:
    std::unique_ptr<TPicture> m_picture;
};
