#include "ui/ifs/frame_drawing.h"

#include <cmath>
#include <optional>

#include <QPolygon>

#include "core/ifs/arrow_head.h"
#include "core/ifs/pixel_line.h"

namespace vorlith {

namespace {

int WholePixel(double coordinate) {
    return static_cast<int>(std::nearbyint(coordinate));
}

} // namespace

void PixelLine(PersistentImage& picture, PixelPoint from, PixelPoint to) {
    if (const std::optional<PixelSegment> line =
            WholePixelSegment(from, to, picture.Size().width(), picture.Size().height())) {
        picture.Line(line->X1, line->Y1, line->X2, line->Y2);
    }
}

void FrameLine(PersistentImage& picture, const WindowMapping& mapping, FramePoint from,
               FramePoint to, Colour colour) {
    picture.SetPenColour(colour);
    PixelLine(picture, FrameToPixel(mapping, from), FrameToPixel(mapping, to));
}

void FrameRectangle(PersistentImage& picture, const WindowMapping& mapping, FramePoint corner1,
                    FramePoint corner2, Colour colour) {
    const PixelPoint first = FrameToPixel(mapping, corner1);
    const PixelPoint second = FrameToPixel(mapping, corner2);
    picture.SetPenColour(colour);
    picture.RectangleOutline(WholePixel(first.X), WholePixel(first.Y), WholePixel(second.X),
                             WholePixel(second.Y));
}

void DrawVector(PersistentImage& picture, const WindowMapping& mapping, FramePoint from,
                FramePoint to, Colour colour) {
    const std::optional<Arrow> arrow = ArrowHead(mapping, from, to);
    if (!arrow) {
        return;
    }
    picture.SetPenMode(PersistentImage::PenMode::Copy);
    picture.SetPenColour(colour);
    PixelLine(picture, arrow->Tail, arrow->Tip);
    QPolygon head;
    for (const IntPixel& corner : arrow->Head) {
        head << QPoint(corner.X, corner.Y);
    }
    // The head is filled through QPainter, which allocates no graphics object that could fail
    // to be created or released: the two messages about low graphics memory that such a
    // failure would call for cannot occur here.
    picture.FillPolygon(head, colour);
}

} // namespace vorlith
