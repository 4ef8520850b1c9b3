#pragma once

namespace mirovan {

// One callable made of several lambdas, for std::visit over a variant: each alternative
// goes to the lambda that takes it.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for compilers without deduction for aggregates (Clang 14).
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace mirovan
