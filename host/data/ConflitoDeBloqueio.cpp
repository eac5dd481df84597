/*
 * Recognises a lock refusal by its SQL or engine codes, and repeats a write after short random
 * pauses until it succeeds, fails for another reason, or the tries run out.
 */
#include "ConflitoDeBloqueio.h"

#include <chrono>
#include <random>
#include <thread>

namespace zv::data {

bool ConflitoDeBloqueio(const fb::DatabaseError& e) {
  return e.SqlCode() == -913 || e.GdsCode() == 335544345L || e.GdsCode() == 335544336L ||
         e.GdsCode() == 335544451L;
}

void PausaEntreTentativas() {
  thread_local std::minstd_rand sorteio(std::random_device{}());
  // The pause lies between 5 and 44 milliseconds, and each thread seeds its own generator only
  // once.
  std::this_thread::sleep_for(std::chrono::milliseconds(5 + sorteio() % 40));
}

void RepeteEmConflito(const std::function<void()>& tentativa, const std::string& naoFeito,
                      const std::string& motivo) {
  for (int vez = 1;; ++vez) {
    try {
      tentativa();
      return;
    } catch (const ConflitoPersistente&) {
      throw;  // an inner write has already waited and told it
    } catch (const fb::DatabaseError& e) {
      if (!ConflitoDeBloqueio(e)) throw;
      if (vez == kTentativasEmConflito)
        throw ConflitoPersistente(naoFeito + ": " + motivo + ". Tente novamente.", e);
    }
    PausaEntreTentativas();
  }
}

}  // namespace zv::data
