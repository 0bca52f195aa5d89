// The error a warehouse raises.
#pragma once

#include <stdexcept>

namespace Tessera::Warehouse {

class WarehouseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Tessera::Warehouse
