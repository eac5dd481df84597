// Where the rings are centred and whether a detection can be trusted.
//
// The centre search of the detector (a few passes of a 15 x 15 centroid) only finds the
// fixation reflex when it starts within a few pixels of it.  Patients are rarely aligned that
// well, so the processing first looks for the ring pattern's centre of symmetry in a wide square
// around its start point and hands that point to the centroid passes.
//
// A table can look complete and still be wrong (a centre locked on a ring, rings skipped on
// many meridians), and the alignment index only measures how far the centre lies from the
// middle of the picture.  The detection check measures the table itself.
#pragma once
#include <string>

#include "FonteImagem.h"
#include "TabelaAneis.h"

namespace vessik {

// Half side, in pixels, of the square searched around the start point: more than 1.5 mm of
// decentration at the instrument's scale (about 0.024 mm per pixel).
inline constexpr int kRaioBuscaCentro = 72;

struct PontoCentro {
  double x = 0, y = 0;
  bool encontrado = false;  // false: no ring pattern there, the start point is kept
  bool reflexo = false;     // the point is the fixation light's reflex
};

// The rings' centre in the square of half side kRaioBuscaCentro around (x, y): the reflex of the
// fixation light nearest the point about which the picture is most nearly point-symmetric (rings,
// also elliptical ones, are), that point when no reflex is near it, the clearest reflex when the
// picture is not symmetric about any point (a steep cone). A reflex is placed to a fraction of a
// pixel, a centre of symmetry to the nearest pixel. When there is neither (a uniform or patternless
// picture) the start point is returned with `encontrado` false.
PontoCentro LocalizaCentroDosAneis(const FonteImagem& img, double x, double y);

// Whether the centroid passes' 15 x 15 square around the reflex at (x, y) takes in, besides the
// reflex, bright pixels of a ring (a steep cone brings the first ring that close), which pull
// their centroid off the reflex.
bool AnelJuntoAoReflexo(const FonteImagem& img, double x, double y);

// The checks of a detection.  Each gives a mark from 0 to 1 and the index is 100 times the
// lowest mark, so one failed check is enough to distrust the table:
//  - the inner half of the rings found on the meridians (a centre off the rings breaks the
//    alternation of edges on most rays within a few rings; eyelids rarely reach that far in):
//    mark 0 at 75 % of the cells, 1 from 95 %;
//  - all rings found (eyelids and lashes hide outer rings, so this is lenient): 0 at 50 %, 1
//    from 70 %;
//  - meridians whose radii grow with the ring number after the clean-up: 0 at 80 %, 1 from 95 %;
//  - when the centre is not the fixation light's reflex (none was seen), the offset of rings
//    1..4's own centre from it, which a wrong centre shows as a first harmonic of their radii
//    (around a reflex a cone legitimately crowds the inner rings on one side, so the check is
//    left out there): 0 at 1.75 pixels, 1 up to 0.5 pixel (an offset of about a pixel already
//    moves ring 1 by a dioptre on the meridians along it).
struct VerificacaoDeteccao {
  double coberturaInterna = 0;  // cells (meridian, ring 1..N/2) of the raw table with a radius
  double cobertura = 0;         // cells (meridian, ring 1..N) of the raw table with a radius
  double ordem = 0;             // meridians of the working table whose radii grow with the ring
  double excentricidade = 0;    // pixels; 0 when the centre is the reflex
  double indice = 0;            // 0..100
  std::string motivo;           // Portuguese reason when the index is below kIndiceDeteccaoMinimo
};

// Below this the detection is not to be trusted whatever the alignment says.
inline constexpr double kIndiceDeteccaoMinimo = 70.0;

// The check of a detection from its raw table and the working table after the clean-up;
// `centroNoReflexo` when the rays started from the fixation light's reflex.
VerificacaoDeteccao VerificaDeteccao(const TabelaAneis& bruta, const TabelaAneis& trabalho,
                                     int numAneis, bool centroNoReflexo);

}  // namespace vessik
