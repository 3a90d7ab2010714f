// det_rank: the determinant and the rank of a matrix read from a file.
//
//   det_rank FILE
//
// FILE holds one row of the matrix a line, numbers separated by blanks;
// '#' starts a comment. The determinant is printed for a square matrix.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Velkora.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: det_rank FILE\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "det_rank: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<std::vector<double>> rows;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<double> row;
        std::string field;
        while (fields >> field) {
            size_t used = 0;
            try {
                row.push_back(std::stod(field, &used));
            } catch (...) {
                used = 0;
            }
            if (used != field.size()) {
                std::fprintf(stderr, "det_rank: %s:%d: \"%s\" is not a number\n", argv[1], number,
                             field.c_str());
                return 1;
            }
        }
        if (row.empty()) continue;
        if (!rows.empty() && row.size() != rows[0].size()) {
            std::fprintf(stderr, "det_rank: %s:%d: %zu numbers, the first row has %zu\n", argv[1],
                         number, row.size(), rows[0].size());
            return 1;
        }
        rows.push_back(row);
    }

    const int r = static_cast<int>(rows.size());
    const int c = r == 0 ? 0 : static_cast<int>(rows[0].size());
    try {
        CMatrix m(c, r, true);
        for (int i = 0; i < r; ++i) {
            for (int j = 0; j < c; ++j) m.Init(j, i, rows[i][j]);
        }
        std::printf("%d x %d matrix\n", r, c);
        if (r == c) std::printf("determinant %.17g\n", m.Det());
        std::printf("rank %d\n", m.Rang());
    } catch (const char* failure) {
        std::fprintf(stderr, "det_rank: %s\n", failure);
        return 1;
    }
    return 0;
}
