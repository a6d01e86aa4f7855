/*
 * Installs Qt's qtbase translations for a language, plus a file-type translator that reads from
 * them, and on destruction removes both and restores the default locale.
 */
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ui {

QString FileTypeTexts::translate(const char* context, const char* source, const char* disambiguation, int n) const
{
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    const QString own = texts_.translate(context, source, disambiguation, n);
    // A text missing under its own context is looked up under QFileDialog in the same catalogue.
    return own.isEmpty() ? texts_.translate("QFileDialog", source, disambiguation, n) : own;
}

QtTranslations::QtTranslations(const QLocale& language)
{
    loaded_ = translator_.load(language, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
    // Qt asks the translator installed last first, so fileTypes_ answers before translator_; it is
    // not installed when qtbase failed to load.
    if (loaded_) QCoreApplication::installTranslator(&fileTypes_);
    QLocale::setDefault(language);
}

QtTranslations::~QtTranslations()
{
    QLocale::setDefault(before_);
    if (!loaded_) return;
    QCoreApplication::removeTranslator(&fileTypes_);
    QCoreApplication::removeTranslator(&translator_);
}

}  // namespace ui
