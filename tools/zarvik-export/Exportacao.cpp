/*
 * Turns stored exams into JSON or DICOM files. ConteudoExportado loads one exam's measurements and
 * builds the file's bytes. ExportaExame writes those bytes whole under the format's file name.
 * ExportaExames runs ExportaExame over a list, counting each file and, for DICOM, sending it to
 * the PACS. DoPedido fills the exam and installation from a browser request.
 */
#include "Exportacao.h"

#include <cstdio>

#include "Errors.h"
#include "ExameDicom.h"
#include "ExameJson.h"
#include "TextFile.h"
#include "UBArquivosExame.h"

namespace zv::exporta {

std::string ConteudoExportado(const IdentificacaoExame& id, const Instalacao& inst,
                              Formato formato) {
  const auto medidas =
      CarregaMedidas(PrefixoArquivosExame(inst.dirExames, id.codigoPaciente, id.codigoExame),
                     id.numAneis, inst.fatorCorrecao, NomeDoExame(id));
  if (formato == Formato::Json) return MontaJson(id, *medidas);
  return MontaDicom(id, *medidas, EquipamentoDicom{.modelo = inst.modelo, .raizUid = inst.raizUid});
}

std::string ExportaExame(const IdentificacaoExame& id, const Instalacao& inst, Formato formato,
                         const std::string& destino) {
  // The content is built before the destination directory is created, so an unreadable exam
  // creates nothing.
  const std::string conteudo = ConteudoExportado(id, inst, formato);
  ForceDirectories(destino);
  const std::string caminho =
      JoinPath(destino, formato == Formato::Json ? NomeArquivoJson(id) : NomeArquivoDicom(id));
  WriteFileAtomic(caminho, conteudo);
  return caminho;
}

void DoPedido(const PedidoExportacao& p, IdentificacaoExame& id, Instalacao& inst) {
  id.codigoPaciente = p.codigoPaciente;
  id.nomePaciente = p.nomePaciente;
  id.rg = p.rg;
  id.sexo = p.sexo;
  DateTime nascimento;
  // A birth date that does not parse leaves id.nascimento unset; the exam date below is required
  // instead.
  if (ParseDate(p.nascimento, nascimento)) id.nascimento = nascimento;
  id.codigoExame = p.codigoExame;
  id.olho = p.olho;
  id.tipoExame = p.tipoExame;
  if (!ParseDate(p.data, id.data)) throw ConvertError("data do exame inválida: " + p.data);
  int h = 0, m = 0, s = 0;
  // All three fields must read and be in range: "14:05:09" passes, while "24:00:00" and "14:05"
  // throw.
  if (std::sscanf(p.hora.c_str(), "%d:%d:%d", &h, &m, &s) != 3 || h < 0 || h > 23 || m < 0 ||
      m > 59 || s < 0 || s > 59)
    throw ConvertError("hora do exame inválida: " + p.hora);
  // Only the time of day is kept, on the fixed day 1899-12-30: "14:05:09" gives {1899, 12, 30, 14,
  // 5, 9}.
  id.hora = DateTime{1899, 12, 30, h, m, s};
  id.medico = p.medico;
  id.indiceConfianca = p.indiceConfianca;
  if (p.orto) id.orto = ValoresOrto{p.sag, p.div, p.r0};
  id.numAneis = p.numAneis;
  inst.dirExames = p.dirExames;
  inst.fatorCorrecao = p.fatorCorrecao;
  inst.modelo = p.modelo;
  inst.raizUid = p.raizUid;
}

ResultadoExportacao ExportaExames(const std::vector<IdentificacaoExame>& exames,
                                  const Instalacao& inst, Formato formato,
                                  const std::string& destino,
                                  const std::function<void(const std::string&)>& progresso) {
  ResultadoExportacao r;
  for (const auto& id : exames) {
    try {
      const std::string caminho = ExportaExame(id, inst, formato, destino);
      ++r.exportados;
      // The callback is called once the file is written, before any PACS send.
      if (progresso) progresso(caminho);
      // A file the PACS refuses stays written and counted in exportados; only its message is
      // added.
      if (formato == Formato::Dicom && inst.pacs) {
        const std::string falha = EnviaAoPacs(*inst.pacs, caminho);
        if (falha.empty())
          ++r.enviados;
        else
          r.naoEnviados.push_back(NomeDoExame(id) + ": " + falha);
      }
    } catch (const ExameIlegivel& erro) {
      r.ignorados.push_back(std::string(erro.what()) + ": exame não exportado.");
    }
  }
  return r;
}

}  // namespace zv::exporta
