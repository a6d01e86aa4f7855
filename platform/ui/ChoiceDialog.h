#pragma once
// The choice dialog: a question with its icon and a row of push buttons placed where the request
// puts them (left and width of each), the dialog as wide as asked.
#include <QDialog>
#include <QString>
#include <map>
#include <string>

#include "platform/ui/Dialogs.h"

class QAbstractButton;

namespace ui {

// A system text as a Qt dialog shows it: "\r" and "\r\n" are line breaks.
QString dialogText(const std::string& s);

class ChoiceDialog : public QDialog {
public:
    explicit ChoiceDialog(const ChoiceRequest& request, QWidget* parent = nullptr);
    // The result of the button clicked; the escape button's when closed otherwise.
    Button answer() const { return answer_; }

protected:
    void reject() override;
    // A plain letter clicks the button whose caption marks it, as Alt with the letter does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::map<QAbstractButton*, Button> results_;
    Button escape_;
    Button answer_;
};

}  // namespace ui
