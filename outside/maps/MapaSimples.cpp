// The exported entry points of a single-map module, built once per map kind (ZV_MAPA_KIND, see
// ModuloMapa.h).  ProcessaMapa and ProcessaMapaOrto show the map window modally over the
// host's window; Visualizar draws the browser's small picture and fills the indices the host
// shows in the browser, exports and quotes in the report, keratoconus screening included.
// No C++ exception reaches the host.
#include <QWidget>
#include <type_traits>

#include "ImagemStream.h"
#include "InfoMapaModulo.h"
#include "ModuleApplication.h"
#include "ModuloMapa.h"
#include "PinturaMapa.h"
#include "Streams.h"
#include "TfrmMapaSimples.h"
#include "UBConstantes.h"

// C linkage and default visibility let the host find the entry points by their plain names.
#define MAPA_EXPORT extern "C" __attribute__((visibility("default")))
// Two macro levels so that an argument that is itself a macro is expanded before it is stringized.
#define ZV_TEXTO(x) ZV_TEXTO2(x)
#define ZV_TEXTO2(x) #x

namespace mapas {
namespace {

// The map kind is fixed at compile time, so each build serves exactly one map profile.
constexpr PerfilModulo kPerfil = PerfilDe(static_cast<ModuloMapa>(ZV_MAPA_KIND));
// Message handed to RunModuleEntry for the case where no windowed application is running.
constexpr char kSemJanelas[] = "O módulo de mapas precisa de uma aplicação com janelas.";

int NumeroDeAneis(const TInfosZV& infos) {
  // Any ring count other than 16 is treated as 32.
  return infos.NumAneis == 16 ? 16 : 32;
}

GradePotencia Grade(TipoMapa tipo, const TMatrizAngAnel* pixels, const TMatrizAng* aneis,
                    const TMatrizAngAnel* dioptrias, const TInfosZV& infos) {
  // Missing tables give an all-NaN grid, which MostraMapa reports as no map and PintaMiniatura
  // draws as no data.
  if (!pixels || !aneis || !dioptrias) return GradePotencia{};
  return CalculaGrade(tipo, *pixels, *aneis, *dioptrias, NumeroDeAneis(infos),
                      MilimetrosPorPixel(infos.FatorCorrecao));
}

// The screening indices are defined on axial power, also under the tangential maps.
IndicesCeratocone IndicesDoExame(const GradePotencia& grade, const Ceratometria& k,
                                 const TMatrizAngAnel* pixels, const TMatrizAng* aneis,
                                 const TMatrizAngAnel* dioptrias, const TInfosZV& infos) {
  // For an axial module the grid and keratometry already computed are reused; otherwise an axial
  // grid is rebuilt from the same tables.
  if (kPerfil.tipo == TipoMapa::Axial) return CalculaIndicesCeratocone(grade, k);
  const GradePotencia axial = Grade(TipoMapa::Axial, pixels, aneis, dioptrias, infos);
  return CalculaIndicesCeratocone(axial, CalculaCeratometria(axial));
}

// A picture the host may or may not have given; anything unreadable is simply not shown.
QImage ImagemOpcional(TZVStream* stream) {
  std::string motivo;
  // A null or empty stream gives a null QImage; the reason LeBitmap writes is discarded.
  return stream && stream->Size(stream->context) > 0 ? zv::LeBitmap(stream, motivo) : QImage();
}

std::array<int32_t, 4> Pupila(const TPupila* pupila) {
  // A missing pupil gives all zeros, which fails PintaMapa's width and height test, so no pupil
  // outline is drawn.
  if (!pupila) return {};
  return {(*pupila)[0], (*pupila)[1], (*pupila)[2], (*pupila)[3]};
}

int32_t MostraMapa(QWidget* pai, TZVStream* central, TZVStream* lateral, double cx, double cy,
                   TZVStream* cabecalho, const TMatrizAngAnel* pixels, const TMatrizAng* aneis,
                   const TMatrizAngAnel* dioptrias, const TPupila* pupila,
                   const double* valoresOrto, const TInfosZV& infos) {
  DadosMapa dados;
  dados.titulo = kPerfil.descricao;
  dados.tipo = kPerfil.tipo;
  dados.escalaNormalizada = kPerfil.escalaNormalizada;
  dados.grade = Grade(kPerfil.tipo, pixels, aneis, dioptrias, infos);
  // An empty grid covers null tables as well as tables with no valid ring, so the dereferences
  // below only run with all three tables present.
  if (dados.grade.Vazia()) {
    zv::ReportModuleFailure(pai, "Mapa",
                            "O exame não possui anéis válidos: não há mapa para mostrar.");
    return 0;
  }
  dados.ceratometria = CalculaCeratometria(dados.grade);
  dados.indices = IndicesDoExame(dados.grade, dados.ceratometria, pixels, aneis, dioptrias, infos);
  dados.indices.irregularidadeAneis =
      IrregularidadeDosAneis(*pixels, *aneis, *dioptrias, NumeroDeAneis(infos));
  if (cabecalho) {
    // Rewound first so that the lines are read from the start whatever position the host left.
    zv::StreamRewind(cabecalho);
    dados.cabecalho = zv::StreamReadLines(cabecalho);
  }
  dados.central = ImagemOpcional(central);
  dados.lateral = ImagemOpcional(lateral);
  dados.pupila = Pupila(pupila);
  dados.cx = cx;
  dados.cy = cy;
  // Left unset when ProcessaMapa passes nullptr; ProcessaMapaOrto always passes three values.
  if (valoresOrto) dados.valoresOrto = {valoresOrto[0], valoresOrto[1], valoresOrto[2]};
  TfrmMapaSimples janela(pai, std::move(dados));
  // The module's return value is the dialog's exec result, or 0 when there was no map to show.
  return janela.exec();
}

}  // namespace
}  // namespace mapas

using namespace mapas;

MAPA_EXPORT int32_t ProcessaMapa(void* Handle, TZVStream* Central, TZVStream* Lateral,
                                 double CentroX, double CentroY, TZVStream* Cabecalho,
                                 const TMatrizAngAnel* Pixels, const TMatrizAng* Aneis,
                                 const TMatrizAngAnel* Dioptrias, const TPupila* Pupila,
                                 TInfosZV Infos) {
  // The host's handle is used as the dialog's parent widget.
  auto* pai = static_cast<QWidget*>(Handle);
  return zv::RunModuleEntry(pai, {"Mapa", kSemJanelas, "Não foi possível mostrar o mapa"}, [&] {
    return MostraMapa(pai, Central, Lateral, CentroX, CentroY, Cabecalho, Pixels, Aneis, Dioptrias,
                      Pupila, nullptr, Infos);
  });
}

MAPA_EXPORT int32_t ProcessaMapaOrto(void* Handle, TZVStream* Central, TZVStream* Lateral,
                                     double CentroX, double CentroY, TZVStream* Cabecalho,
                                     const TMatrizAngAnel* Pixels, const TMatrizAng* Aneis,
                                     const TMatrizAngAnel* Dioptrias, const TPupila* Pupila,
                                     const double* ValoresOrto, TInfosZV Infos) {
  auto* pai = static_cast<QWidget*>(Handle);
  // A null ValoresOrto from the host is replaced with zeros, so this entry always supplies
  // orthogonal values.
  const double zeros[3] = {0, 0, 0};
  return zv::RunModuleEntry(pai, {"Mapa", kSemJanelas, "Não foi possível mostrar o mapa"}, [&] {
    return MostraMapa(pai, Central, Lateral, CentroX, CentroY, Cabecalho, Pixels, Aneis, Dioptrias,
                      Pupila, ValoresOrto ? ValoresOrto : zeros, Infos);
  });
}

MAPA_EXPORT int32_t Visualizar(void* Handle, TZVStream* Bitmap, void*, int32_t, double, double,
                               const TMatrizAngAnel* Pixels, const TMatrizAng* Aneis,
                               const TMatrizAngAnel* Dioptrias, const TPupila*,
                               TIndicesMapa* Indices, int32_t, TInfosZV Infos) {
  auto* pai = static_cast<QWidget*>(Handle);
  // Indices are cleared before any work, so a failure inside RunModuleEntry leaves them all 0.
  if (Indices) std::fill(std::begin(*Indices), std::end(*Indices), 0.0);
  return zv::RunModuleEntry(pai, {"Mapa", kSemJanelas, "Não foi possível desenhar o mapa"}, [&] {
    const GradePotencia grade = Grade(kPerfil.tipo, Pixels, Aneis, Dioptrias, Infos);
    const Ceratometria k = CalculaCeratometria(grade);
    if (Indices) {
      PreencheIndices(k, grade, *Indices);
      // Screening indices are written after the keratometry slots into the same array.
      PreencheRastreamento(IndicesDoExame(grade, k, Pixels, Aneis, Dioptrias, Infos), *Indices);
    }
    // The thumbnail's step is fixed: 0.5 D on the normalised scale, 1.5 D on the absolute one.
    const Escala escala = kPerfil.escalaNormalizada
                              ? EscalaNormalizada(grade.Minimo(), grade.Maximo(), 0.5)
                              : EscalaAbsoluta(1.5);
    // Returns 1 only when the bitmap was written to the host's stream.
    return zv::GravaBitmap(Bitmap, PintaMiniatura(grade, escala)) ? 1 : 0;
  });
}

MAPA_EXPORT void InfoMapa(TZVStream* Saida) {
  zv::EscreveInfoMapaUmExame(Saida, kPerfil.descricao);
}

// These checks stop the build if an entry point's signature drifts from the function-pointer type
// the host expects.
static_assert(std::is_same_v<decltype(&ProcessaMapa), TProcessaMapa>);
static_assert(std::is_same_v<decltype(&ProcessaMapaOrto), TProcessaMapaOrto>);
static_assert(std::is_same_v<decltype(&Visualizar), TVisualizar>);
static_assert(std::is_same_v<decltype(&InfoMapa), TInfoMapa>);
