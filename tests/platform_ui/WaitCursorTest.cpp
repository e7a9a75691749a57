/*
 * Checks that wait cursors nest as scoped objects. Each one adds a level to the depth, and the
 * override cursor keeps the wait shape until the outermost is destroyed, including when an
 * exception unwinds the inner one.
 */
#include "seam/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// nullopt means no override cursor is set, so the application's own cursor shows.
std::optional<Qt::CursorShape> screenCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

TEST(WaitCursor, NestsAndRestoresTheDefaultCursorAlsoWhenAnErrorUnwinds)
{
    ASSERT_EQ(screenCursor(), std::nullopt);
    {
        ui::WaitCursor exterior;
        EXPECT_EQ(screenCursor(), Qt::WaitCursor);
        try {
            ui::WaitCursor interior;
            EXPECT_EQ(ui::waitCursorDepth(), 2);
            throw std::runtime_error("fallo en la consulta");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(ui::waitCursorDepth(), 1);
        EXPECT_EQ(screenCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(ui::waitCursorDepth(), 0);
    EXPECT_EQ(screenCursor(), std::nullopt);
}

} // namespace
