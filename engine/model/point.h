// A point of the plane: two doubles in world units (plane pixels, y growing upward). Kernel
// operations take points by value and write their results into points the caller supplies.
#pragma once

struct Point {
    double x = 0.0;
    double y = 0.0;
};
