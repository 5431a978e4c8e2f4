#pragma once
// The bytes of a drop file under tests/fixtures/dropfiles, such as
// "writers/wwiv/door32.sys". The including test target defines
// DW_FIXTURE_DIR.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace dw::test {

inline std::string dropFileFixture(const std::string& name) {
    std::ifstream in(std::string(DW_FIXTURE_DIR) + "/dropfiles/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace dw::test
