#pragma once
// Linear systems A·x = b for any real or complex element type T: Gaussian
// elimination with partial pivoting on the augmented matrix [A | b].

#include <cstddef>
#include <utility>
#include <vector>

#include "numeric/complex.h"
#include "numeric/real.h"

// Rows 0..N−1 of N + 1 entries each, column N the right side.
template <class T>
using TAugmentedMatrix = std::vector<std::vector<T>>;

namespace linear_solve_detail {

template <class R>
R pivot_size(const R& x)
{
    using std::fabs;
    return fabs(x);
}
template <class R>
R pivot_size(const TComplexOf<R>& z)
{
    return magnitude(z);
}

}  // namespace linear_solve_detail

// x with A·x = b. Precondition: every row has N + 1 entries. The matrix is
// consumed (reduced to upper triangular form). A singular A gives entries that
// are not finite; callers that must know test them.
template <class T>
std::vector<T> solve_linear(TAugmentedMatrix<T> Ab)
{
    using linear_solve_detail::pivot_size;
    const std::size_t N = Ab.size();
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < N; ++i)
            if (pivot_size(Ab[i][k]) > pivot_size(Ab[pivot][k]))
                pivot = i;
        std::swap(Ab[k], Ab[pivot]);
        for (std::size_t i = k + 1; i < N; ++i) {
            const T factor = Ab[i][k] / Ab[k][k];
            if (factor == T(0))
                continue;  // a sparse row: the circuits' matrices are mostly zeros
            for (std::size_t j = k; j <= N; ++j)
                Ab[i][j] -= factor * Ab[k][j];
        }
    }
    std::vector<T> x(N);
    for (std::size_t k = N; k-- > 0;) {
        T sum = Ab[k][N];
        for (std::size_t j = k + 1; j < N; ++j)
            sum -= Ab[k][j] * x[j];
        x[k] = sum / Ab[k][k];
    }
    return x;
}
