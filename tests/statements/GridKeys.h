#pragma once
// An annex entry grid as the user works it: keys and mouse clicks sent to the real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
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

// The cell editor open on the current cell, if any.
inline QLineEdit* editor(BimonthlyAnnexForm& form)
{
    return qobject_cast<QLineEdit*>(form.DBGrid1->indexWidget(form.DBGrid1->currentIndex()));
}

}  // namespace gridtest
