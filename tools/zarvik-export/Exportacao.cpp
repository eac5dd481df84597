#include "Exportacao.h"

#include "Errors.h"
#include "ExameDicom.h"
#include "ExameJson.h"
#include "TextFile.h"
#include "UBArquivosExame.h"

namespace zv::exporta {

std::string ExportaExame(const IdentificacaoExame& id, const Instalacao& inst, Formato formato,
                         const std::string& destino) {
  const auto medidas =
      CarregaMedidas(PrefixoArquivosExame(inst.dirExames, id.codigoPaciente, id.codigoExame),
                     id.numAneis, inst.fatorCorrecao, NomeDoExame(id));
  ForceDirectories(destino);
  if (formato == Formato::Json) {
    const std::string caminho = JoinPath(destino, NomeArquivoJson(id));
    WriteFileAtomic(caminho, MontaJson(id, *medidas));
    return caminho;
  }
  const EquipamentoDicom equipamento{.modelo = inst.modelo, .raizUid = inst.raizUid};
  const std::string caminho = JoinPath(destino, NomeArquivoDicom(id));
  WriteFileAtomic(caminho, MontaDicom(id, *medidas, equipamento));
  return caminho;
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
      if (progresso) progresso(caminho);
    } catch (const ExameIlegivel& erro) {
      r.ignorados.push_back(std::string(erro.what()) + ": exame não exportado.");
    }
  }
  return r;
}

}  // namespace zv::exporta
