#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ui {

QtTranslations::QtTranslations(const QLocale& language)
{
    loaded_ = translator_.load(language, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations()
{
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace ui
