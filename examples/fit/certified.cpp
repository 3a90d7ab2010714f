#include "certified.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int Agreeing(const std::optional<double>& value, double reference) {
    return AgreeingDigits(value ? *value : NAN, reference);
}

}  // namespace

int AgreeingDigits(double value, double reference) {
    const double error =
        reference == 0 ? std::fabs(value) : std::fabs(value - reference) / std::fabs(reference);
    if (error == 0) return kMostAgreeingDigits;
    if (!std::isfinite(error)) return 0;
    const double digits = std::floor(-std::log10(error));
    return static_cast<int>(std::clamp(digits, 0.0, static_cast<double>(kMostAgreeingDigits)));
}

const Certified* CertifiedFor(const DataSet& set, const Analysis& a) {
    return set.certified && set.certified->degree == a.degree ? &*set.certified : nullptr;
}

Agreement CompareWithCertified(const Certified& c, const Analysis& a) {
    Agreement agreement;
    for (int j = 0; j <= a.degree; ++j) {
        const int power = a.degree - j;
        agreement.estimates.push_back(AgreeingDigits(a.coefficients[j], c.estimates[power]));
        agreement.standardErrors.push_back(
            Agreeing(a.standardErrors[j], c.standardErrors[power]));
    }
    agreement.residualSd = Agreeing(a.residualSd, c.residualSd);
    agreement.rSquared = Agreeing(a.rSquared, c.rSquared);
    return agreement;
}
