#pragma once

namespace library {

// The station opens modally only when the server's clock and the local clock, both as
// day counts, differ by at most 0.125 day (3 hours); exactly 3 hours passes. Compared in
// whole milliseconds so that the boundary does not depend on rounding of the fractions.
bool relogiosConferem(double servidor, double local);

} // namespace library
