#include "ui/ifs/frame_drawing.h"

#include <algorithm>
#include <cmath>

#include <QPolygon>

#include "core/ifs/arrow_head.h"

namespace vorlith {

namespace {

// How far beyond the picture a line is drawn pixel by pixel before it is cut. Lines that stay
// within this margin, as the lines of any sensible frame do, are drawn exactly as given.
constexpr double CutMargin = 1024.0;

struct Segment {
    double X1, Y1, X2, Y2;
};

bool Inside(double x, double y, double low, double highX, double highY) {
    return x >= low && x <= highX && y >= low && y <= highY;
}

// Cuts the segment to the rectangle [low, highX] x [low, highY] (Liang and Barsky); false when
// no part of it lies inside.
bool CutSegment(Segment& segment, double low, double highX, double highY) {
    const double dx = segment.X2 - segment.X1;
    const double dy = segment.Y2 - segment.Y1;
    double enter = 0.0;
    double leave = 1.0;
    // Keeps the part of the segment where p * t <= q.
    auto keep = [&](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double t = q / p;
        if (p < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        return enter <= leave;
    };
    if (!(keep(-dx, segment.X1 - low) && keep(dx, highX - segment.X1) &&
          keep(-dy, segment.Y1 - low) && keep(dy, highY - segment.Y1))) {
        return false;
    }
    const Segment whole = segment;
    if (enter > 0.0) {
        segment.X1 = whole.X1 + enter * dx;
        segment.Y1 = whole.Y1 + enter * dy;
    }
    if (leave < 1.0) {
        segment.X2 = whole.X1 + leave * dx;
        segment.Y2 = whole.Y1 + leave * dy;
    }
    return true;
}

int WholePixel(double coordinate) {
    return static_cast<int>(std::nearbyint(coordinate));
}

} // namespace

void PixelLine(PersistentImage& picture, PixelPoint from, PixelPoint to) {
    Segment segment{from.X, from.Y, to.X, to.Y};
    if (!std::isfinite(segment.X1) || !std::isfinite(segment.Y1) || !std::isfinite(segment.X2) ||
        !std::isfinite(segment.Y2)) {
        return;
    }
    const double low = -CutMargin;
    const double highX = picture.Size().width() - 1 + CutMargin;
    const double highY = picture.Size().height() - 1 + CutMargin;
    if (!Inside(segment.X1, segment.Y1, low, highX, highY) ||
        !Inside(segment.X2, segment.Y2, low, highX, highY)) {
        if (!CutSegment(segment, low, highX, highY)) {
            return;
        }
    }
    picture.Line(WholePixel(segment.X1), WholePixel(segment.Y1), WholePixel(segment.X2),
                 WholePixel(segment.Y2));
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
