#pragma once
// Qt's own texts (standard buttons, file and print dialogs, edit menus) in one language, from the
// translations installed with Qt, and Qt's formats (the dates, numbers and sizes of its dialogs) in that
// language's locale. They stay in force while the object lives.
#include <QLocale>
#include <QTranslator>

namespace ui {

// The file dialog's types ("Folder", "Drive", ...) that Qt 6 asks for under a context of their own, looked
// up where translations made for older Qt versions hold them.
class FileTypeTexts : public QTranslator {
public:
    explicit FileTypeTexts(const QTranslator& texts) : texts_(texts) {}
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    const QTranslator& texts_;
};

class QtTranslations {
public:
    // Needs the application object. Without installed translations Qt's texts stay in English.
    explicit QtTranslations(const QLocale& language);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

private:
    QTranslator translator_;
    FileTypeTexts fileTypes_{translator_};
    QLocale before_;
    bool loaded_ = false;
};

}  // namespace ui
