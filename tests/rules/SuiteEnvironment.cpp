// The suite's test methodology is made before any test runs. RegisterRules makes the
// methodology registry (the rules' variants register in it); statics are freed in reverse
// order, so the registry, which frees the methodology's default data, must come after the
// methodology's data classes.
#include "../model/ModelDoubles.h"

#include <gtest/gtest.h>

namespace
{

struct MethodologyFirst : ::testing::Environment {
    void SetUp() override { doubles::Trevanka(); }
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new MethodologyFirst);

} // namespace
