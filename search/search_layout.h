#pragma once
// TSearchLayout: the layout that a decoding builds on one stock. During the
// search a piece is only its identity and its grid position; real geometry is
// built when the best layout of a stock is committed.

#include <cstdint>
#include <vector>

#include "varnest/model/piece.h"

namespace varnest {

// What a decoding is ranked by: how many parts it placed and their summed
// net area.
struct TFitness {
  int32_t FNumberOfPlacedPieces = 0;
  double FPlacedArea = 0.0;  // summed net area of the placed parts: the fitness

  void ClearPlacements() {
    FNumberOfPlacedPieces = 0;
    FPlacedArea = 0.0;
  }
};

// Where the search put a piece: the entry of its part's orientation table
// and the grid position in the search frame. From it the piece's stamp can
// be laid again exactly, which is how a layout is rebuilt without some of
// its pieces.
struct TGridSpot {
  int32_t Orientation = 0;
  int32_t X = 0;
  int32_t Line = 0;
};

struct TSearchLayout : TFitness {
  // Room for every candidate; only the first FNumberOfPlacedPieces are valid.
  std::vector<TPiece_any> FPieces;
  // Parallel to FPieces: the spot of each piece placed by PlacePart or
  // PlaceAtSpot.
  std::vector<TGridSpot> FSpots;
};

}  // namespace varnest
