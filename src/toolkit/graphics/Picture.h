#pragma once

#include "toolkit/graphics/Graphic.h"

#include <memory>

class TBitmap;

// Holds one graphic or nothing.
class TPicture : public TPersistent
{
public:
    TPicture();
    ~TPicture() override;

    std::string ClassName() const override { return "TPicture"; }
    // Takes a picture's graphic (a copy), a graphic, or nullptr (nothing).
    void Assign(const TPersistent* source) override;

    TGraphic* Graphic() const { return m_graphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The held bitmap; when the picture holds nothing or another kind of graphic, that is dropped
    // and an empty bitmap takes its place.
    TBitmap& Bitmap();

protected:
    // A held graphic of the destination's kind is handed over; anything else is an assignment error.
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<TGraphic> m_graphic;
};
