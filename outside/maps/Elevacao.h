// The height of the cornea.
//
// From its axial map alone: the normal at radius r from the axis meets the axis at the axial
// radius of curvature Ra = 337.5 / P, so along each meridian the surface rises with slope
// r / sqrt(Ra^2 - r^2).  Integrating that slope outwards from the apex gives the sag (depth
// behind the apex plane) wherever the axial map has values.
//
// From the reflection geometry of every ring edge, when the instrument's Placido cone is known:
// the calibration converts a ring edge into the power of the sphere that reflects it there, and
// that sphere's reflected ray names the point of the cone the edge comes from.  A ring's edge is
// one circle of the cone, so the ring's point is the cone's edge itself (ring 1 and the last
// ring: the median of what their edges name), which leaves out the error of the smoothed
// powers.  The cornea is not that sphere: its point lies higher or lower than the sphere's, and
// where it is not round its normal leans sideways out of the meridian's plane, so its reflected
// ray must leave with another slope to reach the same point of the cone.  Along each meridian,
// outwards from the apex, the slope at each ring edge is solved from the height reached so far
// and the sideways slope of the heights of the neighbouring meridians, and the height steps from
// edge to edge along the arc the two slopes define; the sideways slopes come from the previous
// pass.
#pragma once
#include "MapaCurvatura.h"

namespace mapas {

// Sag in millimetres on the grid of the axial map (same meridians, radii and scale); not a
// number where the axial map has none or beyond the first gap of a meridian.  The power of each
// meridian is first taken as the median of five neighbouring meridians (5 degrees).  Each step
// between neighbouring pixels follows the sphere of the mean axial radius of its ends, so a
// spherical cornea comes out exact.
GradePotencia CalculaSagitta(const GradePotencia& axial);

// The radius (mm) out to which at least 90 % of the meridians have a sag: the largest zone
// an analysis may use without inventing data.  0 when fewer meridians have any.
double RaioCoberto(const GradePotencia& sagitta);

struct Superficie {
  // Per meridian (index meridian - 1), at the knots of its axial profile: the sine of the
  // normal's angle to the axis in the meridian's plane.  Empty where the profile is.
  std::vector<PerfilMeridiano> senos;
  // The sag on the grid of the axial map, each meridian's taken as the median of its own and
  // its two neighbours' on each side.
  GradePotencia sagitta;
};

// The surface from the axial map of an exam of `numAneis` rings and its profiles
// (PerfisDasTabelas).  The sag is the one integrated from the axial powers plus the rise of the
// slopes' correction at the ring edges, so between edges it keeps the shape of the axial map.
// With a ring count whose cone is not known (neither 16 nor 32), or at a ring edge whose
// sphere's ray does not meet the cone's wall, the slopes are the axial map's.
Superficie ReconstroiSuperficie(const GradePotencia& axial,
                                const std::vector<PerfilMeridiano>& axiais, int numAneis);

}  // namespace mapas
