#pragma once

#include <string>

// Names each case of a parameterised table after its `name` field.
struct ByName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};
