#pragma once
// The fuzz targets built into the regression program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzTarget {
  std::string name;
  int (*run)(const uint8_t* data, size_t size);
};

const std::vector<FuzzTarget>& FuzzTargets();
