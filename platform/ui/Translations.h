#pragma once
// Qt's own texts (standard buttons, file and print dialogs, edit menus) in one language, from the
// translations installed with Qt. They stay in force while the object lives.
#include <QLocale>
#include <QTranslator>

namespace ui {

class QtTranslations {
public:
    // Needs the application object. Without installed translations Qt's texts stay in English.
    explicit QtTranslations(const QLocale& language);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace ui
