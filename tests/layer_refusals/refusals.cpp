// What a user of velkora::Matrix types first, compiled by check.cmake: as it
// stands (every form must compile without a warning), then with one REFUSE_*
// macro defined at a time (each must fail to compile, for the reason given
// beside it in check.cmake).
#include <cmath>
#include <cstddef>
#include <iostream>
#include <optional>
#include <vector>

#include <velkora/matrix.hpp>

using velkora::Matrix;

int main() {
    const std::vector<std::vector<double>> read = {{4, -2}, {1, 3}};
    const std::size_t n = read.size();
    Matrix a(read), b{{1, 2}, {3, 4}}, zeros(n, 2), single{{2, 3}}, none{};
    Matrix copy{a};
    Matrix c = -a + Matrix::identity(2);
    c += b;
    c -= a;
    c *= 2.0;
    c *= b;
    c /= 4.0;
    c = c / 0.5 + 2.0 * c;
    std::cout << c << zeros << single << none << copy;
    const std::optional<std::vector<double>> x = velkora::solve(a, {2, 4});
    const std::optional<velkora::Polynomial> p = velkora::polyfit({0, 1, 2}, {1, 3, 5}, 1);
    bool same = a == b || a != b;
#if defined(REFUSE_BRACED_SIZES)
    Matrix m{2, 3};
#elif defined(REFUSE_BRACED_SIZE_VARIABLES)
    const int rows = 2, cols = 3;
    Matrix m{rows, cols};
#elif defined(REFUSE_BRACED_FLOATING_VALUES)
    Matrix m{2.5, 3.5};
#elif defined(REFUSE_FLOATING_ROWS)
    Matrix m(2.7, 3);
#elif defined(REFUSE_FLOATING_COLUMNS)
    Matrix m(2, 3.0f);
#elif defined(REFUSE_FLOATING_IDENTITY)
    Matrix m = Matrix::identity(std::sqrt(4.0));
#elif defined(REFUSE_IMPLICIT_ROWS)
    Matrix m = read;
#else
    Matrix m;
#endif
    std::cout << m;
    return x && p && same ? 0 : 1;
}
