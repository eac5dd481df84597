/*
 * Gives a module's entry point an application that can show windows and a way to report failures.
 * ModuleApplication creates a QApplication only when the process has no core application at all,
 * owning it through own_ until the object goes; RunModuleEntry builds one around each body call
 * and turns any exception into a report. Report shows a message box when a QApplication exists and
 * writes to standard error otherwise.
 */
#include "ModuleApplication.h"

#include <QApplication>
#include <cstdio>

#include "JanelaNaTela.h"
#include "QtDialogs.h"
#include "TraducaoQt.h"

namespace zv {

ModuleApplication::ModuleApplication(const char* moduleName) {
  // When the host already has an application it is used, and own_ stays empty so nothing is
  // destroyed with this object.
  if (QCoreApplication::instance()) return;
  // QApplication keeps references to argc and argv, so they must outlive this constructor.
  static int argc = 1;
  static std::string name;
  name = moduleName;
  static char* argv[] = {name.data(), nullptr};
  own_ = std::make_unique<QApplication>(argc, argv);
  InstalaTraducaoQt();
  AplicaPaletaLegivel();
}

ModuleApplication::~ModuleApplication() = default;

bool ModuleApplication::Ready() const {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

namespace {

void Report(QWidget* parent, const char* moduleName, const std::string& text, const char* caption,
            MsgIcon icon) {
  try {
    // A bare core application cannot show a box, so that case goes to standard error, as does a
    // box that throws.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QtDialogs(parent).Message(text, caption, icon, MsgButtons::Ok);
      return;
    }
  } catch (...) {
  }
  std::fprintf(stderr, "%s: %s\n", moduleName, text.c_str());
}

}  // namespace

void ReportModuleFailure(QWidget* parent, const char* moduleName, const std::string& text) {
  Report(parent, moduleName, text, "ERRO", MsgIcon::Error);
}

void ReportModuleNotice(QWidget* parent, const char* moduleName, const std::string& text) {
  Report(parent, moduleName, text, "Informação", MsgIcon::Information);
}

int32_t RunModuleEntry(QWidget* parent, const ModuleEntryTexts& texts,
                       const std::function<int32_t()>& body) {
  try {
    ModuleApplication app(texts.module);
    if (!app.Ready()) {
      ReportModuleFailure(nullptr, texts.module, texts.noWindows);
      return 0;
    }
    return body();
  } catch (const std::exception& e) {
    ReportModuleFailure(parent, texts.module, std::string(texts.failure) + ": " + e.what());
  } catch (...) {
    ReportModuleFailure(parent, texts.module, std::string(texts.failure) + ".");
  }
  return 0;
}

}  // namespace zv
