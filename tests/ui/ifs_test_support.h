/*
 * Lets frames sit in QtTest data columns and prints them in full when a comparison fails.
 */
#pragma once

// Frames as QtTest data and in its failure messages.

#include <QMetaType>
#include <QString>
#include <QTest>

#include "core/ifs/ifs_frame.h"

Q_DECLARE_METATYPE(vorlith::FramePoint)
Q_DECLARE_METATYPE(vorlith::IfsFrame)

namespace vorlith {

// QCOMPARE finds this function by argument-dependent lookup, so it has to stay in the namespace of
// IfsFrame. Nine significant digits tell different floats apart.
inline char* toString(const IfsFrame& frame) {
    return QTest::toString(QString("(%1, %2) (%3, %4) (%5, %6) colour %7")
                               .arg(frame.Vertex.X, 0, 'g', 9)
                               .arg(frame.Vertex.Y, 0, 'g', 9)
                               .arg(frame.Point1.X, 0, 'g', 9)
                               .arg(frame.Point1.Y, 0, 'g', 9)
                               .arg(frame.Point2.X, 0, 'g', 9)
                               .arg(frame.Point2.Y, 0, 'g', 9)
                               .arg(frame.Color));
}

} // namespace vorlith
