// Two workstations writing the same rows.  The transaction does not wait for a row another
// workstation holds (nowait): the engine refuses the second writer at once.  Writes of the host
// that may meet another workstation's save repeat briefly before giving up.
#pragma once
#include <functional>
#include <string>

#include "FbValue.h"

namespace zv::data {

// How often a write is tried before the conflict is told: with the pauses between the tries
// this waits about five seconds, well beyond one save of another workstation.
inline constexpr int kTentativasEmConflito = 200;

// Another workstation holds a row this write needs (engine codes lock_conflict, deadlock,
// update_conflict).
bool ConflitoDeBloqueio(const fb::DatabaseError& e);

// Waits a few random milliseconds before the next try: the other workstation's save takes a
// few, and two workstations retrying do not meet again in step.
void PausaEntreTentativas();

// A conflict that outlasted every try; what() tells the operator, in Portuguese, what could not
// be changed.  The engine's codes stay those of the last refusal.
class ConflitoPersistente : public fb::DatabaseError {
 public:
  ConflitoPersistente(const std::string& texto, const fb::DatabaseError& ultima)
      : fb::DatabaseError(texto, ultima.GdsCode(), ultima.SqlCode()) {}
};

// Runs `tentativa` and repeats it, after a pause of a few random milliseconds, while it fails
// with a lock conflict; any other failure goes to the caller at once.  A try that throws must
// leave nothing of itself behind.  After the last try, `tentativa`'s conflict becomes
// ConflitoPersistente("<naoFeito>: <motivo>. Tente novamente.").
void RepeteEmConflito(const std::function<void()>& tentativa, const std::string& naoFeito,
                      const std::string& motivo);

}  // namespace zv::data
