/*
 * Loads Qt's Brazilian Portuguese texts from Qt's translations directory and installs them once
 * per application. A translator that fails to load is deleted, so a later call looks for it again.
 */
#include "TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zv {

bool InstalaTraducaoQt() {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  // One translator per application, kept as its child.
  if (app->findChild<QTranslator*>("zvTraducaoQt", Qt::FindDirectChildrenOnly)) return true;
  auto* traducao = new QTranslator(app);
  traducao->setObjectName("zvTraducaoQt");
  if (!traducao->load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducao;
    return false;
  }
  QCoreApplication::installTranslator(traducao);
  return true;
}

}  // namespace zv
