/*
 * Builds the printed report as a list of text elements placed in 96-dpi pixels, lays the flowing
 * headings and boxes out across pages, and draws each page on a Qt paint device scaled to its
 * resolution. The constructor fills elementos_ at fixed positions and then calls Distribui.
 * Distribui measures each box's wrapped lines with an offscreen Qt text layout and gives every
 * element its page, final y, height and line spacing, and DesenhaPagina depends on those fields.
 * Printing, PDF export and preview all go through Imprime, which calls DesenhaPagina once per
 * page.
 */
#include "UfrmLauRelat.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr int kEsquerda = Qt::AlignLeft | Qt::AlignTop;
constexpr int kDireita = Qt::AlignRight | Qt::AlignTop;
constexpr int kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// The fixed mark at the top right: concentric rings with the product line under them.
void DesenhaMarca(QPainter& p, double f) {
  p.save();
  const QRectF caixa(558 * f, 22 * f, 148 * f, 56 * f);
  // The centre is half a height in from the left, so the outer ring touches the box's left edge
  // and the name, starting 1.2 heights in, clears it.
  const QPointF centro(caixa.left() + caixa.height() / 2, caixa.center().y());
  p.setPen(Qt::NoPen);
  // Rings are painted from the outermost in, so each smaller disc covers the larger one,
  // alternating blue (odd) and white (even). The outermost has a radius of 28 px at 96 dpi, half
  // the 56 px height.
  for (int anel = 6; anel >= 1; --anel) {
    p.setBrush(anel % 2 ? QColor(30, 70, 150) : QColor(Qt::white));
    const double raio = caixa.height() / 2 * anel / 6.0;
    p.drawEllipse(centro, raio, raio);
  }
  QFont fonte(QStringLiteral("Arial"));
  fonte.setPointSizeF(16);
  fonte.setBold(true);
  p.setFont(fonte);
  p.setPen(QColor(30, 70, 150));
  p.drawText(
      QRectF(caixa.left() + caixa.height() * 1.2, caixa.top(), caixa.width(), caixa.height()),
      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zarvik"));
  p.restore();
}

// The wrapped lines of a box's text, laid out at 96 dpi: each line's text and its height.
struct Linha {
  QString texto;
  double altura;
};
std::vector<Linha> QuebraEmLinhas(const QString& texto, double pontos, double largura) {
  QImage tela(1, 1, QImage::Format_RGB32);
  // 3780 dots per metre is about 96 dpi, so lines are measured at the scale of the element
  // coordinates whatever the printer.
  tela.setDotsPerMeterX(3780);  // 96 dpi
  tela.setDotsPerMeterY(3780);
  QFont fonte(QStringLiteral("Arial"));
  fonte.setPointSizeF(pontos);
  fonte.setHintingPreference(QFont::PreferNoHinting);
  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&tela);
  doc.setDefaultFont(fonte);
  doc.setDocumentMargin(0);
  doc.setPlainText(texto);
  // A little narrower than the box, so a printer whose glyphs come out slightly wider breaks
  // the lines at the same places.
  doc.setTextWidth(largura * 0.97);
  std::vector<Linha> linhas;
  for (QTextBlock bloco = doc.begin(); bloco.isValid(); bloco = bloco.next()) {
    QTextLayout* layout = bloco.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine l = layout->lineAt(i);
      // Each line keeps its own height, and Distribui uses it as the drawn line spacing. Trimming
      // drops the spaces left at a break.
      linhas.push_back({bloco.text().mid(l.textStart(), l.textLength()).trimmed(), l.height()});
    }
  }
  return linhas;
}

}  // namespace

void TfrmLauRelat::Distribui() {
  constexpr int kTopoContinuacao = 20;  // where the boxes go on, on the pages after the first
  constexpr int kIntervalo = 4;         // least space between a box and the next heading
  std::vector<Elemento> fixos, fluxo;
  Elemento atenciosamente{}, medico2{};
  // The two signature elements are taken out and placed after the flow. Everything from y 264 (the
  // first heading) down flows, and the rest keeps its place on the first page.
  for (const Elemento& e : elementos_) {
    if (e.nome == "lblAtenciosamente")
      atenciosamente = e;
    else if (e.nome == "lblNomeMed2")
      medico2 = e;
    else if (e.y >= 264)
      fluxo.push_back(e);  // the headings and the boxes, in page order
    else
      fixos.push_back(e);
  }
  std::vector<Elemento> saida = fixos;
  int pagina = 0;
  double desloca = 0;  // how far the boxes above pushed this element down
  double fim = 0;      // bottom of the last element placed
  // A new page puts the element at kTopoContinuacao: desloca becomes 20 minus its original y, e.g.
  // -364 for a heading at 384.
  const auto NovaPagina = [&](double yOriginal) {
    ++pagina;
    desloca = kTopoContinuacao - yOriginal;
  };
  for (Elemento e : fluxo) {
    if (e.texto.empty()) {  // the comments' heading and box when there are none
      // An empty element keeps its original y and page 0 and does not move fim, so later elements
      // ignore it and DesenhaPagina skips it.
      saida.push_back(e);
      continue;
    }
    if (!e.corrido) {
      // A heading keeps clear of the box above it and stays with the first line of its own.
      desloca = std::max(desloca, fim + kIntervalo - e.y);
      // The extra 20 px leave room for the box's first line, so a heading never ends a page with
      // its box starting on the next.
      if (e.y + desloca + e.altura + 20 > kAlturaUtil) NovaPagina(e.y);
      e.y = static_cast<int>(e.y + desloca);
      e.pagina = pagina;
      fim = e.y + e.altura;
      saida.push_back(e);
      continue;
    }
    const auto linhas =
        QuebraEmLinhas(QString::fromStdString(e.texto).trimmed(), e.pontos, e.largura);
    // Example: qrCE at 287 with 89 px and 8 lines of 16 px uses 128 px. The box grows to 128, fim
    // becomes 415 and desloca becomes 39, so lblOD moves from 384 to 423.
    double y = e.y + desloca;
    Elemento pedaco = e;
    pedaco.y = static_cast<int>(y);
    pedaco.pagina = pagina;
    pedaco.texto.clear();
    double usado = 0;
    for (const Linha& l : linhas) {
      // A line that would cross kAlturaUtil closes this piece with the height used so far. The
      // rest of the box continues as a new element of the same name at the top of the next page.
      if (pedaco.y + usado + l.altura > kAlturaUtil) {
        pedaco.altura = static_cast<int>(std::ceil(usado));
        saida.push_back(pedaco);
        ++pagina;
        pedaco.y = kTopoContinuacao;
        pedaco.pagina = pagina;
        pedaco.texto.clear();
        usado = 0;
      }
      pedaco.entrelinha = l.altura;
      if (!pedaco.texto.empty()) pedaco.texto += "\n";
      pedaco.texto += l.texto.toStdString();
      usado += l.altura;
    }
    // An unbroken box keeps at least its own height (within the page); a longer text pushes
    // what follows down.
    const bool inteiro = pedaco.y == static_cast<int>(y);
    // An unbroken box keeps its designed height unless its text needs more, but it does not pass
    // the page bottom. The last piece of a broken box is exactly as tall as its lines.
    const double altura =
        inteiro ? std::clamp<double>(e.altura, usado, kAlturaUtil - pedaco.y) : usado;
    pedaco.altura = static_cast<int>(std::ceil(std::max(altura, usado)));
    saida.push_back(pedaco);
    fim = pedaco.y + pedaco.altura;
    const double fimOriginal = e.y + e.altura;
    // desloca is this box's growth past its designed bottom. After a page break it can be
    // negative, pulling the following elements up to follow the piece.
    desloca = fim - fimOriginal;
  }
  // The signature keeps its place below the last box, or moves down (to a new page) to stay
  // clear of it.
  const double ySignature = std::max<double>(atenciosamente.y + desloca, fim + 19);
  // The doctor's name keeps its 52 px below "Atenciosamente". If the name and its height would
  // pass the page bottom, both move to the top of a new page.
  const int distancia = medico2.y - atenciosamente.y;
  double yAss = ySignature;
  if (yAss + distancia + medico2.altura > kAlturaUtil) {
    ++pagina;
    yAss = kTopoContinuacao;
  }
  atenciosamente.y = static_cast<int>(yAss);
  medico2.y = static_cast<int>(yAss) + distancia;
  atenciosamente.pagina = medico2.pagina = pagina;
  saida.push_back(atenciosamente);
  saida.push_back(medico2);
  elementos_ = std::move(saida);
  paginas_ = pagina + 1;
}

TfrmLauRelat::TfrmLauRelat(const DadosRelatorio& d) : logo_(d.logo) {
  // A comment of only spaces, CR and LF, or of nothing, counts as none. Its heading and box then
  // get empty texts, which the layout and the drawing skip.
  const bool semComentario = d.cm.find_first_not_of(" \r\n") == std::string::npos;
  // Each row gives the name, left, top, width and height at 96 dpi, then the text, points, bold,
  // alignment and whether it is a wrapped report box.
  elementos_ = {
      {"lblNomeCli", 127, 13, 260, 25, d.nomeClinica, 14, true, kEsquerda, false},
      {"lblEnderecoCli", 127, 39, 137, 17, d.enderecoClinica, 10, false, kEsquerda, false},
      {"lblCidadeEst", 127, 57, 87, 17, d.cidadeEstado, 10, false, kEsquerda, false},
      {"lblFone", 127, 75, 80, 17, d.telefone, 10, false, kEsquerda, false},
      {"lblMarca", 567, 75, 140, 17, "Topografia Corneana", 8, true, kEsquerda, false},
      {"lblNomePac", 14, 126, 246, 23, d.paciente, 14, true, kEsquerda, false},
      {"lblResponsavel", 14, 148, 100, 17, "Responsável:", 10, false, kEsquerda, false},
      {"lblNomeMed", 114, 147, 133, 20, d.medico, 12, true, kEsquerda, false},
      {"lblEmissao", 464, 144, 125, 17, "Data/Hora Emissão:", 10, false, kEsquerda, false},
      {"qrDataEmissao", 589, 143, 119, 20, d.dataEmissao, 10, true, kDireita, false},
      {"lblExames", 14, 170, 65, 17, "Exame(s):", 10, false, kEsquerda, false},
      {"qrExames", 79, 170, 314, 19, d.exames, 10, false, kEsquerda, false},
      {"qrTipoMapa", 14, 192, 91, 19, d.tipoMapa, 10, false, kEsquerda, false},
      {"lblTitulo", 10, 227, 705, 30, "Laudo", 18, true, kCentro, false},
      {"lblCE", 15, 264, 300, 20, "Condições do Exame", 12, true, kEsquerda, false},
      {"qrCE", 16, 287, 681, 89, d.ce, 10, false, kEsquerda, true},
      {"lblOD", 15, 384, 300, 20, "Olho Direito", 12, true, kEsquerda, false},
      {"qrOD", 16, 406, 681, 119, d.od, 10, false, kEsquerda, true},
      {"lblOS", 15, 533, 300, 20, "Olho Esquerdo", 12, true, kEsquerda, false},
      {"qrOS", 16, 553, 681, 119, d.os, 10, false, kEsquerda, true},
      {"lblCO", 15, 685, 300, 20, "Conclusão", 12, true, kEsquerda, false},
      {"qrCO", 16, 705, 681, 89, d.co, 10, false, kEsquerda, true},
      {"QRLabel9", 15, 789, 300, 20, semComentario ? "" : "Comentários", 12, true, kEsquerda,
       false},
      {"qrCM", 16, 833, 681, 89, semComentario ? "" : d.cm, 10, false, kEsquerda, true},
      {"lblAtenciosamente", 591, 941, 130, 20, "Atenciosamente", 12, false, kEsquerda, false},
      {"lblNomeMed2", 572, 993, 133, 20, d.medico, 12, true, kDireita, false},
  };
  Distribui();
}

// Returns the first element of that name, which is the first piece of a box broken across pages.
// The pointer is valid until elementos_ changes.
const TfrmLauRelat::Elemento* TfrmLauRelat::Busca(const std::string& nome) const {
  for (const Elemento& e : elementos_)
    if (e.nome == nome) return &e;
  return nullptr;
}

void TfrmLauRelat::ConfiguraImpressora(QPrinter& impressora) {
  impressora.setPageSize(QPageSize(QPageSize::A4));
  impressora.setPageOrientation(QPageLayout::Portrait);
  // With setFullPage(false) the painter's origin is the printable area's corner. 297 - 20 mm is
  // 277 mm, about 1046 px at 96 dpi, which is kAlturaUtil.
  impressora.setFullPage(false);
  impressora.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  impressora.setCopyCount(1);
}

void TfrmLauRelat::DesenhaPagina(QPainter& p, double dpi, int pagina) const {
  // Element coordinates are 96-dpi pixels, so at 1200 dpi every value is multiplied by 12.5.
  const double f = dpi / 96.0;
  p.save();
  if (pagina == 0 && !logo_.isNull()) {
    // Centred in its 100 x 100 box, not distorted.
    const QSizeF tamanho = QSizeF(logo_.size()).scaled(100 * f, 100 * f, Qt::KeepAspectRatio);
    // The box's centre is (64, 58), so a 200 x 100 logo scaled to 100 x 50 has its corner at (14,
    // 33).
    const QPointF canto((14 + 50) * f - tamanho.width() / 2, (8 + 50) * f - tamanho.height() / 2);
    p.drawImage(QRectF(canto, tamanho), logo_);
  }
  if (pagina == 0) {
    DesenhaMarca(p, f);
    // On the first page only: the rule under the header and the grey band behind the title, which
    // lblTitulo covers exactly.
    p.fillRect(QRectF(9 * f, 112 * f, 705 * f, 2 * f), Qt::black);
    p.fillRect(QRectF(10 * f, 227 * f, 705 * f, 30 * f), QColor(220, 220, 220));
  }

  for (const Elemento& e : elementos_) {
    if (e.texto.empty() || e.pagina != pagina) continue;
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(e.pontos);
    fonte.setBold(e.negrito);
    const QRectF caixa(e.x * f, e.y * f, e.largura * f, e.altura * f);
    const QString texto = QString::fromStdString(e.texto);
    if (e.corrido) {
      // A report box: each line where the layout put it, so the page keeps the heights the
      // layout gave the boxes whatever this device's line spacing.
      p.setFont(fonte);
      p.setPen(Qt::black);
      const QStringList linhas = texto.split('\n');
      for (int i = 0; i < linhas.size(); ++i)
        p.drawText(QRectF(caixa.left(), caixa.top() + i * e.entrelinha * f, caixa.width(),
                          e.entrelinha * f),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, linhas[i]);
    } else {
      p.setFont(fonte);
      p.setPen(Qt::black);
      // Single lines keep their left (or right) edge and may run past a narrow box.
      QRectF livre = caixa;
      // Left-aligned text gets 720 px to the right of its left edge, and right-aligned text gets
      // 500 px to the left of its right edge. Centred text keeps its box.
      if (e.alinhamento & Qt::AlignLeft) livre.setRight(caixa.left() + 720 * f);
      if (e.alinhamento & Qt::AlignRight) livre.setLeft(caixa.right() - 500 * f);
      p.drawText(livre, e.alinhamento, texto);
    }
  }
  p.restore();
}

bool TfrmLauRelat::Imprime(QPrinter& impressora) const {
  QPainter p;
  if (!p.begin(&impressora)) return false;
  for (int pagina = 0; pagina < paginas_; ++pagina) {
    if (pagina > 0 && !impressora.newPage()) return false;
    DesenhaPagina(p, impressora.resolution(), pagina);
  }
  // Success needs end() to succeed and the printer not to be left in its error state.
  return p.end() && impressora.printerState() != QPrinter::Error;
}

bool TfrmLauRelat::ImprimePdf(const std::string& caminho) const {
  QPrinter impressora(QPrinter::HighResolution);
  ConfiguraImpressora(impressora);
  impressora.setOutputFormat(QPrinter::PdfFormat);
  impressora.setOutputFileName(QString::fromStdString(caminho));
  return Imprime(impressora);
}

bool TfrmLauRelat::ImprimeAvisando(QPrinter& impressora, Dialogs& dialogs) const {
  if (Imprime(impressora)) return true;
  const QString arquivo = impressora.outputFileName();
  // A non-empty output file name means a PDF, so the message names the file; otherwise it names
  // the printer.
  const QString destino = arquivo.isEmpty() ? "na impressora \"" + impressora.printerName() + "\""
                                            : "no arquivo \"" + arquivo + "\"";
  dialogs.Message(("Não foi possível imprimir o laudo " + destino + ".").toStdString(), "Erro",
                  MsgIcon::Error);
  return false;
}

bool TfrmLauRelat::ImprimeNaPadrao(Dialogs& dialogs) const {
  const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
  if (padrao.isNull()) {
    dialogs.Message("Nenhuma impressora está instalada. Use \"Exportar PDF\" para gravar o laudo.",
                    "Erro", MsgIcon::Error);
    return false;
  }
  QPrinter impressora(padrao, QPrinter::HighResolution);
  ConfiguraImpressora(impressora);
  return ImprimeAvisando(impressora, dialogs);
}

void TfrmLauRelat::ExportaPdf(Dialogs& dialogs) const {
  const auto caminho = dialogs.SaveFileName("Exportar laudo em PDF", "PDF (*.pdf)", "");
  if (!caminho) return;
  std::string arquivo = *caminho;
  // Adds ".pdf" unless the name already ends in exactly ".pdf", case included.
  if (arquivo.size() < 4 || arquivo.substr(arquivo.size() - 4) != ".pdf") arquivo += ".pdf";
  QPrinter impressora(QPrinter::HighResolution);
  ConfiguraImpressora(impressora);
  impressora.setOutputFormat(QPrinter::PdfFormat);
  impressora.setOutputFileName(QString::fromStdString(arquivo));
  if (ImprimeAvisando(impressora, dialogs))
    dialogs.Message("Laudo exportado para \"" + arquivo + "\".", "Informação",
                    MsgIcon::Information);
}

void TfrmLauRelat::Visualiza(QWidget* pai, Dialogs& dialogs) const {
  QPrinter impressora(QPrinter::HighResolution);
  ConfiguraImpressora(impressora);
  QPrintPreviewDialog previa(&impressora, pai);
  previa.setWindowTitle(QStringLiteral("Visualizar impressão"));
  QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                   [this, &dialogs](QPrinter* destino) { ImprimeAvisando(*destino, dialogs); });
  previa.resize(900, 1000);
  previa.exec();
}

TfrmLauRelat PreparaRelat(const TfrmLaudo& editor, Dialogs& dialogs) {
  const DadosRelatorio dados = editor.PreparaRelat();
  if (dados.logoComErro)
    dialogs.Message(
        "O logotipo da clínica (LogoClinica.bmp) não pôde ser lido; o laudo sai sem "
        "ele.",
        "Atenção", MsgIcon::Warning);
  // A logo that failed to load only warns; the page is still built, without it.
  return TfrmLauRelat(dados);
}

}  // namespace zv
