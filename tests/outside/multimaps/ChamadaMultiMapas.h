// The exams of one multi-map call as the host hands them: header streams and tables in
// selection order, and the standard ProcessaMapas through the host's binding.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExameProcessado.h"
#include "Streams.h"
#include "UBMapasDLL.h"

namespace zv::test {

// Gathers up to kMaximo exams into the parallel arrays that ProcessaMapas takes. The k-th Adiciona
// call fills handles[k] and slot k of every array, so the order of the calls is the selection
// order the module sees.
struct Chamada {
  static constexpr int kMaximo = 6;
  std::vector<std::unique_ptr<zv::MemoryStream>> cabecalhos;
  std::vector<TZVStream*> handles;
  // Each array is allocated for kMaximo exams, but Executa passes only the first handles.size()
  // entries.
  std::unique_ptr<TMatrizAngAnel[]> pixels{new TMatrizAngAnel[kMaximo]},
      dioptrias{new TMatrizAngAnel[kMaximo]};
  std::unique_ptr<TMatrizAng[]> aneis{new TMatrizAng[kMaximo]};
  // Adiciona never writes these, so every exam goes in with a value-initialised pupil.
  TPupila pupilas[kMaximo] = {};
  // This is the wizard's extra output as the host passes it on. Tests write the selection lines
  // into it before calling Executa.
  zv::MemoryStream saidaWizard;

  void Adiciona(const Exame& e, const std::string& olho, const std::string& data) {
    const size_t k = handles.size();
    // ASSERT returns from this void function on failure, so a seventh exam is not added.
    ASSERT_LT(k, size_t{kMaximo});
    cabecalhos.push_back(std::make_unique<zv::MemoryStream>());
    // These are fixed header fields around the eye and the date, with the time always 09:30:00.
    zv::StreamWriteLines(cabecalhos.back()->Handle(),
                         {"Maria Souza", "12", "RG 1", olho, data, "09:30:00", "Dr. Paulo", "98"});
    handles.push_back(cabecalhos.back()->Handle());
    std::memcpy(pixels[k], e.pixels, sizeof(TMatrizAngAnel));
    std::memcpy(dioptrias[k], e.dioptrias, sizeof(TMatrizAngAnel));
    std::memcpy(aneis[k], e.aneis, sizeof(TMatrizAng));
  }
  // With the default n of -1, the call announces exactly as many exams as were added. A larger n,
  // such as 3 with 2 added, announces more exams than the spans hold, because the spans keep
  // length c.
  int32_t Executa(QWidget* hospedeiro, const TInfosZV& infos, int32_t n = -1) {
    const int32_t c = static_cast<int32_t>(handles.size());
    return zv::UBMapasDLL::ProcessaMapas(hospedeiro, {handles.data(), c}, {pixels.get(), c},
                                         {aneis.get(), c}, {dioptrias.get(), c}, {pupilas, c},
                                         n < 0 ? c : n, saidaWizard.Handle(), infos);
  }
};

}  // namespace zv::test
