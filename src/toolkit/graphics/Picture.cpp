/*
 * Owns at most one graphic and replaces it as a whole. Assign stores its own copy, SetGraphic
 * takes over the object it is given, and Bitmap creates an empty bitmap when none is held. A
 * pointer from Graphic() is valid only until that graphic is replaced.
 */
#include "toolkit/graphics/Picture.h"

#include "toolkit/graphics/Bitmap.h"

#include <typeinfo>

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(const TPersistent* source)
{
    if (source == nullptr) {
        m_graphic.reset();
        return;
    }
    const TGraphic* graphic = nullptr;
    if (const auto* picture = dynamic_cast<const TPicture*>(source))
        graphic = picture->m_graphic.get();
    else if (const auto* g = dynamic_cast<const TGraphic*>(source))
        graphic = g;
    else {
        TPersistent::Assign(source);
        return;
    }
    if (graphic == nullptr) {
        m_graphic.reset();
    } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic)) {
        // The copy is made before the old graphic is released, so assigning a picture to itself
        // works.
        m_graphic = std::make_unique<TBitmap>(*bitmap);
    } else {
        // Only bitmaps are copied; no other kind of graphic exists in the toolkit.
        TPersistent::Assign(source);
    }
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    m_graphic = std::move(graphic);
}

TBitmap& TPicture::Bitmap()
{
    auto* bitmap = dynamic_cast<TBitmap*>(m_graphic.get());
    if (bitmap == nullptr) {
        m_graphic = std::make_unique<TBitmap>();
        bitmap = static_cast<TBitmap*>(m_graphic.get());
    }
    return *bitmap;
}

void TPicture::AssignTo(TPersistent* dest) const
{
    // Compares exact types, so a destination of a base or derived class does not match.
    if (m_graphic != nullptr && typeid(*m_graphic) == typeid(*dest)) {
        dest->Assign(m_graphic.get());
        return;
    }
    TPersistent::AssignTo(dest);
}
