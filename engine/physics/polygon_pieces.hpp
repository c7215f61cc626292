#pragma once
// Where polygon outlines become convex pieces: the polygon decomposition.
#include "engine/physics/polygon_decomposition.hpp"
