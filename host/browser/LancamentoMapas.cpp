/*
 * Decides how the exam browser offers exams to map modules and starts a one-exam module.
 * ClassificaModulo names a multi-map module from its file, and LinhaCandidata turns each exam into
 * the wizard line that module accepts. MinimoAtendido checks the per-eye counts, and
 * LegendaDaLinha turns a chosen line back into a caption of the form "OD - dd/mm/yyyy HH:mm:ss" so
 * the exam can be found again. AbreMapaUnico loads the module file and calls the entry point that
 * matches it.
 */
#include "LancamentoMapas.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "ModuleLibrary.h"
#include "UBAberrometriaDLL.h"
#include "UBLCDLL.h"
#include "UBMapaDLL.h"

namespace zv::browser {
namespace {

const std::string kDireito = "Olho Direito";
const std::string kEsquerdo = "Olho Esquerdo";

bool ComecaCom(const std::string& s, const std::string& prefixo) {
  return s.compare(0, prefixo.size(), prefixo) == 0;
}

// Null text fields of the settings become empty strings.
std::string Texto(const char* s) {
  return s ? s : "";
}

}  // namespace

ModuloMultiplo ClassificaModulo(const std::string& arquivo) {
  if (IsModuleFile(arquivo, "Sennet")) return ModuloMultiplo::Sennet;
  if (IsModuleFile(arquivo, "Quillon")) return ModuloMultiplo::Quillon;
  if (IsModuleFile(arquivo, "Horvat")) return ModuloMultiplo::Horvat;
  if (IsModuleFile(arquivo, "Kandor")) return ModuloMultiplo::Kandor;
  if (IsModuleFile(arquivo, "Progressao")) return ModuloMultiplo::Progressao;
  // Checked in this order; a file matching none of them is Outro.
  return ModuloMultiplo::Outro;
}

Candidato LinhaCandidata(ModuloMultiplo modulo, const std::string& tipoExame,
                         const std::string& olho, const std::string& resto) {
  // Any eye other than "OD" is written as the left eye.
  const std::string olhoTexto = (olho == "OD" ? kDireito : kEsquerdo) + resto;
  const bool orto = tipoExame == "O";
  switch (modulo) {
    case ModuloMultiplo::Sennet:
    case ModuloMultiplo::Quillon:
    case ModuloMultiplo::Progressao:
      return orto ? Candidato{} : Candidato{olhoTexto};
    case ModuloMultiplo::Kandor:
      return orto ? Candidato{"O" + olhoTexto} : Candidato{};
    case ModuloMultiplo::Horvat:
      // Example: Horvat, type "T", eye "OD" and rest " - 10/01/2005 14:32:10" give "TOlho Direito
      // - 10/01/2005 14:32:10".
      return Candidato{(orto ? "O" : "T") + olhoTexto};
    case ModuloMultiplo::Outro:
      break;
  }
  // Other modules get no line. The flag marks an exam whose type is neither "O" nor "T".
  return Candidato{std::nullopt, !(orto || tipoExame == "T")};
}

bool MinimoAtendido(ModuloMultiplo modulo, int direitos, int esquerdos) {
  switch (modulo) {
    case ModuloMultiplo::Sennet:
      return direitos >= 1 && esquerdos >= 1;
    case ModuloMultiplo::Quillon:
    case ModuloMultiplo::Kandor:
      // Three exams of either eye are enough. Sennet alone needs one exam of each eye.
      return direitos >= 3 || esquerdos >= 3;
    case ModuloMultiplo::Horvat:
    case ModuloMultiplo::Progressao:
      return direitos >= 2 || esquerdos >= 2;
    case ModuloMultiplo::Outro:
      break;
  }
  return true;
}

std::string LegendaDaLinha(const std::string& linha) {
  std::string l = linha;
  // The check includes the eye text because an unprefixed line also starts with "O", and dropping
  // its first letter would break it.
  if ((ComecaCom(l, "O" + kDireito) || ComecaCom(l, "O" + kEsquerdo) ||
       ComecaCom(l, "T" + kDireito) || ComecaCom(l, "T" + kEsquerdo)))
    l.erase(0, 1);
  // The + 3 skips " - ": "OOlho Direito - 10/01/2005 14:32:10" gives "OD - 10/01/2005 14:32:10".
  if (ComecaCom(l, kDireito + " - ")) return "OD - " + l.substr(kDireito.size() + 3);
  if (ComecaCom(l, kEsquerdo + " - ")) return "OS - " + l.substr(kEsquerdo.size() + 3);
  return {};
}

std::string AbreMapaUnico(const std::string& caminho, const ChamadaMapaUnico& c,
                          const TZVRecords& records, void* janela) {
  const TabelasExame& t = c.tabelas;
  const std::string arquivo = std::filesystem::path(caminho).filename().string();
  if (IsModuleFile(arquivo, "Bexley")) {
    const bool carregado = UBLCDLL::CarregaModulo(caminho);
    // Declared before the checks, so the module is released on every return, including after a
    // failed load.
    LiberaAoSair libera(&UBLCDLL::LiberaModulo);
    if (!carregado || !UBLCDLL::ProcessaLente) return "ERROMAP04";
    UBLCDLL::ProcessaLente(janela, c.central, c.cabecalho, t.cx, t.cy, &t.pixels, &t.aneis,
                           &t.dioptrias, records.Infos, records.Paths);
    return {};
  }
  if (IsModuleFile(arquivo, "Wendel")) {
    if (!UBAberrometriaDLL::CarregaModulo(caminho)) return "ERROMAP02";
    const auto& in = records.Infos;
    const std::vector<std::string> clinica = {Texto(in.ClinicaNome), Texto(in.ClinicaEndereco),
                                              Texto(in.ClinicaCidadeEst),
                                              Texto(in.ClinicaTelefone)};
    std::vector<const char*> linhas;
    // The pointers come from clinica, which lives until the call returns.
    for (const auto& l : clinica) linhas.push_back(l.c_str());
    const TZVTextList dados{linhas.data(), static_cast<int32_t>(linhas.size())};
    // The module gets copies of the tables, as it may write into them.
    auto copia = std::make_unique<TabelasExame>(t);
    UBAberrometriaDLL::ProcessaAberrometria(
        janela, &copia->pixels, &copia->dioptrias, &copia->aneis, in.TipoCone, in.NumAneis,
        in.Modelo, 3.0, in.FatorCorrecao, in.Z0, 350, 350, 1, c.cabecalho, &dados);
    return {};
  }
  const bool carregado = UBMapaDLL::CarregaModulo(caminho);
  LiberaAoSair libera(&UBMapaDLL::LiberaModulo);
  // The entry point needed depends on whether orthokeratology values were given. A missing one
  // counts as a load failure.
  if (!carregado || (c.valoresOrto ? !UBMapaDLL::ProcessaMapaOrto : !UBMapaDLL::ProcessaMapa))
    return "ERROMAP02";
  if (c.valoresOrto)
    UBMapaDLL::ProcessaMapaOrto(janela, c.central, c.lateral, t.cx, t.cy, c.cabecalho, &t.pixels,
                                &t.aneis, &t.dioptrias, &t.pupila, c.valoresOrto, records.Infos);
  else
    UBMapaDLL::ProcessaMapa(janela, c.central, c.lateral, t.cx, t.cy, c.cabecalho, &t.pixels,
                            &t.aneis, &t.dioptrias, &t.pupila, records.Infos);
  return {};
}

}  // namespace zv::browser
