#include "framework/framework_types.hpp"

namespace framework {

void RegisterFrameworkTypes() {}

}  // namespace framework
