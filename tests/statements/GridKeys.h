#pragma once
// An annex entry grid as the user works it: keys and mouse clicks sent to the real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <string>

#include "statements/BimonthlyAnnexForm.h"

namespace gridtest {

// Shows the form as the active window with a cell of its grid current and the focus in the grid. It waits
// for the window system to activate the form, so that a click on a button takes the focus from a cell editor.
inline void focusCell(BimonthlyAnnexForm& form, int row, int column)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.DBGrid1->setFocus();
    form.DBGrid1->setCurrentIndex(form.DataSource2->index(row, column));
    ASSERT_EQ(QApplication::focusWidget(), form.DBGrid1);
}

// A key pressed and released where the focus is.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Text typed where the focus is, one key at a time.
inline void type(const std::string& text)
{
    for (char c : text) QTest::keyClick(QApplication::focusWidget(), c);
}

inline void clickCell(BimonthlyAnnexForm& form, int row, int column)
{
    const QModelIndex cell = form.DataSource2->index(row, column);
    form.DBGrid1->scrollTo(cell);
    QTest::mouseClick(form.DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.DBGrid1->visualRect(cell).center());
}

inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// The text of a cell as the grid shows it.
inline std::string shown(BimonthlyAnnexForm& form, int row, int column)
{
    return form.DataSource2->data(form.DataSource2->index(row, column)).toString().toStdString();
}

// Opens the cell editor on the current cell, its text selected, and types the text over it.
inline QLineEdit* typeOverCell(BimonthlyAnnexForm& form, const char* text)
{
    form.DBGrid1->edit(form.DBGrid1->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(form.DBGrid1->indexWidget(form.DBGrid1->currentIndex()));
    if (editor == nullptr) return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

// Lets queued work run: a refused cell is told and edited again after the event that left it.
inline void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The visible cells of the grid painted in the colour of a selected or current cell (RGB 247, 222, 156),
// as the grid draws itself; the style may lay a translucent focus frame over the current one.
inline QModelIndexList highlightedCells(BimonthlyAnnexForm& form)
{
    const QColor highlight(247, 222, 156);
    auto near = [&](const QColor& c) {
        return std::abs(c.red() - highlight.red()) <= 32 && std::abs(c.green() - highlight.green()) <= 32 &&
               std::abs(c.blue() - highlight.blue()) <= 32;
    };
    QTableView* grid = form.DBGrid1;
    const QImage image = grid->viewport()->grab().toImage();
    QModelIndexList painted;
    for (int row = 0; row < form.DataSource2->rowCount(); ++row)
        for (int column = 0; column < form.DataSource2->columnCount(); ++column) {
            if (grid->isColumnHidden(column)) continue;
            const QModelIndex cell = form.DataSource2->index(row, column);
            const QRect r = grid->visualRect(cell).intersected(image.rect());
            if (r.isEmpty()) continue;
            // Most of the cell: its text and frame cover the rest.
            int inColour = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) inColour += near(image.pixelColor(x, y));
            if (2 * inColour > r.width() * r.height()) painted.append(cell);
        }
    return painted;
}

// The cell editor open on the current cell, if any.
inline QLineEdit* editor(BimonthlyAnnexForm& form)
{
    return qobject_cast<QLineEdit*>(form.DBGrid1->indexWidget(form.DBGrid1->currentIndex()));
}

}  // namespace gridtest
