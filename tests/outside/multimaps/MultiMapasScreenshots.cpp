// multimaps_screenshots OUTDIR: the selection and the map windows of the four multi-map
// modules, called through the host's binding on exams rendered by the simulated camera, saved
// as PNG files in OUTDIR.  Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/multimaps_screenshots docs/screenshots
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <cstdio>
#include <cstring>

#include "ExameProcessado.h"
#include "JanelaModulo.h"
#include "JanelaNaTela.h"
#include "ModeloOlho.h"
#include "SimulatedCalibration.h"
#include "Streams.h"
#include "TestPaths.h"
#include "TraducaoQt.h"
#include "UBMapasDLL.h"

namespace {

using zv::test::Exame;
using zv::test::QuandoAparecer;

// main sets this once from argv[1] before any Mostra call, and every file name is prefixed with
// it.
QString saida;

void Fotografa(QWidget* janela, const char* nome) {
  zv::test::Fotografa(janela, saida + "/" + nome);
}

// Renders a Placido image of a scene built from the model, then processes it with the calibration
// file at coef. The result is an exam in the form the map modules read.
std::unique_ptr<Exame> Olho(const captura::ModeloOlho& modelo, const std::string& coef) {
  return zv::test::ProcessaImagem(placido::Render(captura::Cena(modelo, 32, 4)), coef);
}

// Runs one module end to end: load it, photograph the selection window, hand the exams to
// ProcessaMapas, photograph the map window, then release the module. exames[k] must correspond to
// linhas[k], and linhas needs at least as many entries as exames.
void Mostra(QWidget* hospedeiro, const char* modulo, const std::vector<const Exame*>& exames,
            const std::vector<std::string>& linhas, const char* fotoWizard, const char* fotoMapa,
            const char* janelaMapa = "frmMultiMapas") {
  zv::UBMapasDLL::CarregaModulo(zv::test::BinDir() + "/" + modulo + ".so");
  zv::MemoryStream lista, selecionados, extra;
  zv::StreamWriteLines(lista.Handle(), linhas);
  // Registered before the wizard call, so it runs when the selection window appears. It captures
  // by reference, which works because Mostra is still on the stack at that point.
  QuandoAparecer("frmSelecaoExames", [&](QWidget* j) {
    // One exam in each list, as many lists as exams; an optional list starts with "(nenhum)".
    for (int i = 1; auto* c = j->findChild<QComboBox*>(QString("cmbExame%1").arg(i)); ++i) {
      // Optional lists take index 1, the first real exam, only while i does not exceed the number
      // of exams; further lists stay on "(nenhum)". Mandatory lists take index 0. The loop stops
      // at the first missing cmbExame number.
      const bool opcional = c->count() > 0 && c->itemText(0) == "(nenhum)";
      c->setCurrentIndex(opcional && i <= static_cast<int>(exames.size()) ? 1 : 0);
      emit c->activated(c->currentIndex());
    }
    // The window is photographed after the choices, then closed without Processar. selecionados is
    // never read; the map call below is fed from linhas directly.
    Fotografa(j, fotoWizard);
    j->close();
  });
  TInfosZV infos{};
  infos.NumAneis = 32;
  infos.FatorCorrecao = 0.024;
  // Horvat's list lines carry a leading type letter, as in "TOlho ...", and go through WizardOrto.
  // The other modules use Wizard.
  if (std::strcmp(modulo, "Horvat") == 0)
    zv::UBMapasDLL::WizardOrto(hospedeiro, lista.Handle(), selecionados.Handle(), extra.Handle(), 1,
                               infos);
  else
    zv::UBMapasDLL::Wizard(hospedeiro, lista.Handle(), selecionados.Handle(), extra.Handle(),
                           infos);

  const int32_t n = static_cast<int32_t>(exames.size());
  std::vector<std::unique_ptr<zv::MemoryStream>> cabecalhos;
  std::vector<TZVStream*> handles;
  std::unique_ptr<TMatrizAngAnel[]> pixels(new TMatrizAngAnel[n]), dioptrias(new TMatrizAngAnel[n]);
  std::unique_ptr<TMatrizAng[]> aneis(new TMatrizAng[n]);
  std::vector<TPupila> pupilas(n);
  for (int k = 0; k < n; ++k) {
    const std::string& linha = linhas[k];
    // Drops any type letter before "Olho": "TOlho Direito - 10/01/2026 09:30:00" becomes "Olho
    // Direito - 10/01/2026 09:30:00".
    const size_t olho = linha.find("Olho");
    const std::string semPrefixo = linha.substr(olho);
    cabecalhos.push_back(std::make_unique<zv::MemoryStream>());
    // Tracing "Olho Direito - 10/01/2026 09:30:00": traco is 12, so the eye is substr(0,12), the
    // date is substr(15,10) = "10/01/2026", and the time is substr(26) = "09:30:00".
    const size_t traco = semPrefixo.find(" - ");
    zv::StreamWriteLines(cabecalhos.back()->Handle(),
                         {"Maria Aparecida Souza", "12", "12.345.678-9",
                          semPrefixo.substr(0, traco), semPrefixo.substr(traco + 3, 10),
                          semPrefixo.substr(traco + 14), "Dra. Helena Prado", "98"});
    handles.push_back(cabecalhos.back()->Handle());
    std::memcpy(pixels[k], exames[k]->pixels, sizeof(TMatrizAngAnel));
    std::memcpy(dioptrias[k], exames[k]->dioptrias, sizeof(TMatrizAngAnel));
    std::memcpy(aneis[k], exames[k]->aneis, sizeof(TMatrizAng));
  }
  // This is the extra output ProcessaMapas receives: every line, type letters included, as the
  // selection would hand it.
  zv::MemoryStream escolhidas;
  zv::StreamWriteLines(escolhidas.Handle(), linhas);
  QuandoAparecer(janelaMapa, [&](QWidget* j) {
    // Puts the pointer at 1.5 mm and 60° before the photograph. The move is skipped when the
    // window has no imgMapa1.
    if (auto* mapa = j->findChild<QLabel*>("imgMapa1")) zv::test::MovePonteiro(mapa, 1.5, 60);
    Fotografa(j, fotoMapa);
    j->close();
  });
  zv::UBMapasDLL::ProcessaMapas(hospedeiro, {handles.data(), n}, {pixels.get(), n},
                                {aneis.get(), n}, {dioptrias.get(), n}, {pupilas.data(), n}, n,
                                escolhidas.Handle(), infos);
  // Released so the next Mostra call can load a different module.
  zv::UBMapasDLL::LiberaModulo();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt's standard buttons in Portuguese and legible read-only text, as in the product.
  zv::InstalaTraducaoQt();
  zv::AplicaPaletaLegivel();
  // A wrong argument count returns 2 after the application setup, and nothing is written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: multimaps_screenshots OUTDIR\n");
    return 2;
  }
  saida = argv[1];
  zv::test::TempDir calibracao;
  // Writes a calibration for 32 rings into a temporary directory. The directory lives until main
  // returns, and every Olho call reads it through coef.
  zv::WriteSimulatedCalibration(calibracao / "Coef.txt", 32);
  const std::string coef = calibracao / "Coef.txt";
  // One visible host widget serves as the parent passed to every module call.
  QWidget hospedeiro;
  hospedeiro.setWindowTitle("Zarvik");
  hospedeiro.resize(1000, 740);
  hospedeiro.show();

  // A keratoconus followed over a year, right eye; a toric left eye; an ortho-k follow-up.
  std::vector<std::unique_ptr<Exame>> cone;
  // Four keratoconus models of rising cone height, used below as a year's follow-up.
  for (double altura : {0.010, 0.016, 0.022, 0.028}) {
    captura::ModeloOlho m;
    m.tipo = captura::TipoModelo::Ceratocone;
    m.coneAltura = altura;
    cone.push_back(Olho(m, coef));
  }
  captura::ModeloOlho toro;
  toro.tipo = captura::TipoModelo::Torica;
  toro.eixoCurvo = 100;
  const auto esquerdo = Olho(toro, coef);
  // The ortho-k series is built from the default model. Entries 0 and 3 are the before and after
  // pair shown by Horvat.
  const auto serie = captura::SerieOrto(captura::ModeloOlho{});
  const auto antes = Olho(serie[0], coef), depois = Olho(serie[3], coef);

  Mostra(&hospedeiro, "Quillon", {cone[0].get(), cone[1].get(), cone[2].get(), cone[3].get()},
         {"Olho Direito - 10/01/2026 09:30:00", "Olho Direito - 10/04/2026 09:30:00",
          "Olho Direito - 10/07/2026 09:30:00", "Olho Direito - 10/10/2026 09:30:00"},
         "quillon-selecao.png", "quillon-mapas.png");
  Mostra(&hospedeiro, "Sennet", {cone[3].get(), esquerdo.get()},
         {"Olho Direito - 10/10/2026 09:30:00", "Olho Esquerdo - 10/10/2026 09:35:00"},
         "sennet-selecao.png", "sennet-mapas.png");
  Mostra(&hospedeiro, "Horvat", {antes.get(), depois.get()},
         {"TOlho Direito - 10/01/2026 09:30:00", "OOlho Direito - 13/01/2026 09:30:00"},
         "horvat-selecao.png", "horvat-mapas.png");
  // The keratoconus followed over a year in the progression module, chosen newest first.
  Mostra(&hospedeiro, "Progressao", {cone[3].get(), cone[1].get(), cone[0].get(), cone[2].get()},
         {"Olho Direito - 10/10/2026 09:30:00", "Olho Direito - 10/04/2026 09:30:00",
          "Olho Direito - 10/01/2026 09:30:00", "Olho Direito - 10/07/2026 09:30:00"},
         "progressao-selecao.png", "progressao.png", "frmProgressao");
  return 0;
}
