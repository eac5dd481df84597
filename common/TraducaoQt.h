// Qt's own texts in Portuguese: the standard buttons (Sim, Não, OK, Cancelar) and the file
// dialogs, from the translations the system installs with Qt.
#pragma once

namespace zv {

// Installs Qt's Brazilian Portuguese translation in the running application, once; false when
// there is no application or the system has no such translation (the texts stay English).
bool InstalaTraducaoQt();

}  // namespace zv
