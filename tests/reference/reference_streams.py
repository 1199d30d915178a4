#!/usr/bin/env python3
"""A second, independent derivation of the primitives' GL call streams.

Each primitive is written out again from its geometric description, in plain Python, with
single-precision arithmetic emulated by rounding every float operation's result to binary32
(the double result of +, -, *, / or sqrt of two binary32 operands, rounded once to binary32,
is the correctly rounded binary32 result). cosf, sinf and tan come from the C library itself,
so the reference and the product share those and nothing else.

The text form is the recorder's: one call a line, the name, then each argument separated by
one space, enumerants by name, every number as C's printf("%a") of the value as a double.

    reference_streams.py trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]
"""
import ctypes
import ctypes.util
import math
import struct
import sys

_F32 = struct.Struct("f")


def f32(x):
    """Rounds a double to the nearest binary32 value (ties to even), kept as a Python float."""
    return _F32.unpack(_F32.pack(x))[0]


_libm = ctypes.CDLL(ctypes.util.find_library("m") or "libm.so.6")
_libm.cosf.argtypes = [ctypes.c_float]
_libm.cosf.restype = ctypes.c_float
_libm.sinf.argtypes = [ctypes.c_float]
_libm.sinf.restype = ctypes.c_float
_libm.tan.argtypes = [ctypes.c_double]
_libm.tan.restype = ctypes.c_double
cosf = _libm.cosf
sinf = _libm.sinf
tan = _libm.tan

PI_F = f32(math.pi)  # the float nearest pi, as glm::pi<float>()


def fdiv(a, b):
    """a / b with IEEE semantics: a zero divisor gives an infinity or NaN, as in C."""
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def sqrtf(x):
    return f32(math.sqrt(x)) if x >= 0.0 else math.nan


def fmt(x):
    """What glibc's printf("%a") prints for the double x."""
    if math.isnan(x):
        return "-nan" if math.copysign(1.0, x) < 0 else "nan"
    if math.isinf(x):
        return "-inf" if x < 0 else "inf"
    mantissa, exponent = x.hex().split("p")
    mantissa = mantissa.rstrip("0").rstrip(".")
    return mantissa + "p" + exponent


class Stream:
    """Collects calls in the recorder's text form."""

    def __init__(self):
        self.lines = []

    def call(self, name, *numbers):
        self.lines.append(" ".join([name] + [fmt(n) for n in numbers]))

    def begin(self, mode):
        self.lines.append("glBegin " + mode)

    def end(self):
        self.lines.append("glEnd")

    def push(self):
        self.lines.append("glPushMatrix")

    def pop(self):
        self.lines.append("glPopMatrix")

    def normalize_normal(self, x, y, z):
        """The unit normal: (x*x + y*y) + z*z, 1 / sqrt, then each component times it.

        The zero vector has no direction; it is sent as it came.
        """
        d = f32(f32(f32(x * x) + f32(y * y)) + f32(z * z))
        if d == 0.0:
            self.call("glNormal3f", x, y, z)
            return
        s = f32(1.0 / sqrtf(d))
        self.call("glNormal3f", f32(x * s), f32(y * s), f32(z * s))


# ---------------------------------------------------------------------------------------------
# Shared steps


def rim_step_angle(n):
    """(2 * pi) / n in single precision: the doubling is exact, the quotient rounded."""
    return f32(fdiv(f32(2.0 * PI_F), float(n)))


def rim_turn(x, z, c, s):
    """One step of a rim point about Y, from +X towards +Z; every product rounded on its own."""
    return f32(f32(x * c) - f32(z * s)), f32(f32(x * s) + f32(z * c))


def double_quotient(numerator, count):
    """numerator / count in double, the count widened from single, the quotient narrowed."""
    return f32(fdiv(numerator, float(count)))


def vec3_normalize(v):
    """glm::normalize of a vec3: v * inversesqrt((x*x + y*y) + z*z)."""
    x, y, z = v
    d = f32(f32(f32(x * x) + f32(y * y)) + f32(z * z))
    r = f32(fdiv(1.0, sqrtf(d)))
    return (f32(x * r), f32(y * r), f32(z * r))


def vec4_normalize(v):
    """glm::normalize of a vec4: the dot product pairs (x*x + y*y) + (z*z + w*w)."""
    x, y, z, w = v
    d = f32(f32(f32(x * x) + f32(y * y)) + f32(f32(z * z) + f32(w * w)))
    r = f32(fdiv(1.0, sqrtf(d)))
    return (f32(x * r), f32(y * r), f32(z * r), f32(w * r))


# ---------------------------------------------------------------------------------------------
# Cube


CUBE_FACES = (
    ((0.0, 0.0, 0.5), None),                    # +Z
    ((0.5, 0.0, 0.0), (90.0, 0.0, 1.0, 0.0)),   # +X
    ((0.0, 0.0, -0.5), (180.0, 0.0, 1.0, 0.0)), # -Z
    ((-0.5, 0.0, 0.0), (270.0, 0.0, 1.0, 0.0)), # -X
    ((0.0, 0.5, 0.0), (270.0, 1.0, 0.0, 0.0)),  # +Y
    ((0.0, -0.5, 0.0), (90.0, 1.0, 0.0, 0.0)),  # -Y
)


def cube_cells(sx_count, sy_count):
    """Cell edges column by column; the far edge is near edge + size, the near one -0.5 + i * size."""
    sx = f32(fdiv(1.0, float(sx_count)))
    sy = f32(fdiv(1.0, float(sy_count)))
    for i in range(sx_count):
        x0 = f32(-0.5 + f32(float(i) * sx))
        x1 = f32(x0 + sx)
        for j in range(sy_count):
            y0 = f32(-0.5 + f32(float(j) * sy))
            y1 = f32(y0 + sy)
            yield x0, x1, y0, y1


def cube(out, pass_name, nx, ny):
    for translation, rotation in CUBE_FACES:
        out.push()
        out.call("glTranslatef", *translation)
        if rotation is not None:
            out.call("glRotatef", *rotation)
        if pass_name == "draw":
            out.begin("GL_TRIANGLES")
            for x0, x1, y0, y1 in cube_cells(nx, ny):
                out.call("glNormal3f", 0.0, 0.0, 1.0)
                for x, y in ((x0, y0), (x1, y0), (x1, y1)):
                    out.call("glVertex3d", x, y, 0.0)
                out.call("glNormal3f", 0.0, 0.0, 1.0)
                for x, y in ((x1, y1), (x0, y1), (x0, y0)):
                    out.call("glVertex3d", x, y, 0.0)
            out.end()
        else:
            out.begin("GL_LINES")
            for x0, x1, y0, y1 in cube_cells(nx, ny):
                for x, y in ((x0, y0), (x1, y0), (x1, y1), (x1, y1), (x0, y1), (x0, y0)):
                    out.call("glVertex3d", x, y, 0.0)
                    out.call("glVertex3d", x, y, 0.1)
            out.end()
        out.pop()


# ---------------------------------------------------------------------------------------------
# Cylinder


def cylinder_cap(out, nx, is_bottom):
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    px, pz = 0.5, 0.0
    out.begin("GL_TRIANGLES")
    for _ in range(nx):
        qx, qz = rim_turn(px, pz, c, s)
        if is_bottom:
            out.call("glNormal3f", 0.0, -1.0, 0.0)
            out.call("glVertex3f", 0.0, 0.0, 0.0)
            out.call("glVertex3f", px, 0.0, pz)
        else:
            out.call("glNormal3f", 0.0, 1.0, 0.0)
            out.call("glVertex3f", px, 0.0, pz)
            out.call("glVertex3f", 0.0, 0.0, 0.0)
        out.call("glVertex3f", qx, 0.0, qz)
        px, pz = qx, qz
    out.end()


def cylinder_cap_normal(out, nx, is_bottom):
    d = f32(-0.1) if is_bottom else f32(0.1)
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    px, pz = 0.5, 0.0
    out.begin("GL_LINES")
    for _ in range(nx):
        qx, qz = rim_turn(px, pz, c, s)
        for x, z in ((0.0, 0.0), (px, pz), (qx, qz)):
            out.call("glVertex3f", x, 0.0, z)
            out.call("glVertex3f", x, d, z)
        px, pz = qx, qz
    out.end()


def cylinder_body_cells(nx, ny):
    """Rows bottom up, sectors from +X; the rim carries on from row to row without a reset."""
    h = double_quotient(1.0, ny)
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    px, pz = 0.5, 0.0
    y = -0.5
    for _ in range(ny):
        yt = f32(y + h)
        for _ in range(nx):
            qx, qz = rim_turn(px, pz, c, s)
            yield (px, pz), (qx, qz), y, yt
            px, pz = qx, qz
        y = f32(y + h)


def cylinder_body(out, nx, ny):
    out.begin("GL_TRIANGLES")
    for p, q, y, yt in cylinder_body_cells(nx, ny):
        for r, height in ((q, yt), (q, y), (p, y), (p, yt), (q, yt), (p, y)):
            out.normalize_normal(r[0], 0.0, r[1])
            out.call("glVertex3f", r[0], height, r[1])
    out.end()


def cylinder_body_normal(out, nx, ny):
    out.begin("GL_LINES")
    for p, q, y, yt in cylinder_body_cells(nx, ny):
        for r, height in ((p, y), (q, y), (q, yt), (q, yt), (p, yt), (p, y)):
            out.call("glVertex3f", r[0], height, r[1])
            out.call("glVertex3f", f32(1.1 * r[0]), height, f32(1.1 * r[1]))
    out.end()


def cylinder(out, pass_name, nx, ny):
    cap = cylinder_cap if pass_name == "draw" else cylinder_cap_normal
    out.push()
    out.call("glTranslatef", 0.0, 0.5, 0.0)
    cap(out, nx, False)
    out.pop()
    if pass_name == "draw":
        cylinder_body(out, nx, ny)
    else:
        cylinder_body_normal(out, nx, ny)
    out.push()
    out.call("glTranslatef", 0.0, -0.5, 0.0)
    cap(out, nx, True)
    out.pop()


# ---------------------------------------------------------------------------------------------
# Cone

# tan of the slope angle, 26.56505 degrees, all in double; glm::radians multiplies by pi / 180.
CONE_SLOPE = tan(26.56505 * 0.01745329251994329576923690768489)


def cone_slope(r):
    """The vertical part of a body normal at radius r: about half of r."""
    return f32(r * CONE_SLOPE)


def rim_radius(x, z):
    return sqrtf(f32(f32(x * x) + f32(z * z)))


def cone_rows(nx, ny):
    """Per row: lower height and radius, upper height and radius; both running single sums."""
    h = double_quotient(1.0, ny)
    delta = double_quotient(0.5, ny)
    y, rho = -0.5, 0.5
    for _ in range(ny):
        yield y, rho, f32(y + h), f32(rho - delta)
        y = f32(y + h)
        rho = f32(rho - delta)


def cone_body(out, nx, ny):
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    out.begin("GL_TRIANGLES")
    for y, rho, yu, rho_u in cone_rows(nx, ny):
        s_lo = cone_slope(rim_radius(rho, 0.0))
        s_hi = cone_slope(rim_radius(rho_u, 0.0))
        x, z = rho, 0.0
        u, w = rho_u, 0.0
        for _ in range(nx):
            x1, z1 = rim_turn(x, z, c, s)
            u1, w1 = rim_turn(u, w, c, s)
            corners = (
                (u1, s_hi, w1, yu),
                (x1, s_lo, z1, y),
                (x, s_lo, z, y),
                (u, s_hi, w, yu),
                (u1, s_hi, w1, yu),
                (x, s_lo, z, y),
            )
            for px, slope, pz, py in corners:
                out.normalize_normal(px, slope, pz)
                out.call("glVertex3f", px, py, pz)
            x, z = x1, z1
            u, w = u1, w1
    out.end()


def cone_cap(out, nx):
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    x, z = 0.5, 0.0
    out.begin("GL_TRIANGLES")
    for _ in range(nx):
        x1, z1 = rim_turn(x, z, c, s)
        out.call("glNormal3f", 0.0, -1.0, 0.0)
        out.call("glVertex3f", 0.0, 0.0, 0.0)
        out.call("glVertex3f", x, 0.0, z)
        out.call("glVertex3f", x1, 0.0, z1)
        x, z = x1, z1
    out.end()


def cone_body_normal(out, nx, ny):
    length = f32(0.1)
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    out.begin("GL_LINES")
    for y, rho, _, _ in cone_rows(nx, ny):
        x, z = rho, 0.0
        for _ in range(nx):
            x1, z1 = rim_turn(x, z, c, s)
            for px, pz in ((x, z), (x1, z1)):
                n = vec3_normalize((px, cone_slope(rim_radius(px, pz)), pz))
                out.call("glVertex3d", px, y, pz)
                out.call("glVertex3d", f32(px + f32(n[0] * length)), f32(y + f32(n[1] * length)),
                         f32(pz + f32(n[2] * length)))
            x, z = x1, z1
    out.end()


def cone_cap_normal(out, nx):
    down = f32(-0.1)
    a = rim_step_angle(nx)
    c, s = cosf(a), sinf(a)
    x, z = 0.5, 0.0
    out.begin("GL_LINES")
    for _ in range(nx):
        x1, z1 = rim_turn(x, z, c, s)
        for px, pz in ((0.0, 0.0), (x, z), (x1, z1)):
            out.call("glVertex3f", px, 0.0, pz)
            out.call("glVertex3f", px, down, pz)
        x, z = x1, z1
    out.end()


def cone(out, pass_name, nx, ny):
    if pass_name == "draw":
        cone_body(out, nx, ny)
    else:
        cone_body_normal(out, nx, ny)
    out.push()
    out.call("glTranslatef", 0.0, -0.5, 0.0)
    if pass_name == "draw":
        cone_cap(out, nx)
    else:
        cone_cap_normal(out, nx)
    out.pop()


# ---------------------------------------------------------------------------------------------
# Sphere


def sphere_point(phi, theta):
    ring = f32(0.5 * cosf(phi))
    return (f32(ring * cosf(theta)), f32(0.5 * sinf(phi)), f32(ring * sinf(theta)))


def sphere_cells(nx, ny):
    """Rows from the south pole up, cells from longitude 0; both angles are running sums."""
    beta = f32(fdiv(2.0 * PI_F, float(nx)))
    gamma = f32(fdiv(PI_F, float(ny)))
    phi = f32(-PI_F / 2.0)
    for _ in range(ny):
        phi_up = f32(phi + gamma)
        theta = 0.0
        for _ in range(nx):
            theta_next = f32(theta + beta)
            yield (sphere_point(phi, theta), sphere_point(phi, theta_next),
                   sphere_point(phi_up, theta), sphere_point(phi_up, theta_next))
            theta = theta_next
        phi = phi_up


def sphere(out, pass_name, nx, ny):
    out.push()
    if pass_name == "draw":
        out.begin("GL_TRIANGLES")
        for a, b, c, d in sphere_cells(nx, ny):
            for p in (b, a, d, a, c, d):
                out.normalize_normal(*p)
                out.call("glVertex3f", *p)
        out.end()
    else:
        out.begin("GL_LINES")
        for a, b, c, d in sphere_cells(nx, ny):
            for p in (a, b, d, d, c, a):
                out.call("glVertex3f", *p)
                out.call("glVertex3f", f32(1.1 * p[0]), f32(1.1 * p[1]), f32(1.1 * p[2]))
        out.end()
    out.pop()


# ---------------------------------------------------------------------------------------------
# Torus: GLM's matrices, column-major, every operation in GLM's own order


def v4_add(a, b):
    return (f32(a[0] + b[0]), f32(a[1] + b[1]), f32(a[2] + b[2]), f32(a[3] + b[3]))


def v4_sub(a, b):
    return (f32(a[0] - b[0]), f32(a[1] - b[1]), f32(a[2] - b[2]), f32(a[3] - b[3]))


def v4_scale(a, k):
    return (f32(a[0] * k), f32(a[1] * k), f32(a[2] * k), f32(a[3] * k))


IDENTITY = ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0), (0.0, 0.0, 0.0, 1.0))


def glm_rotate(m, angle, axis_in):
    c = cosf(angle)
    s = sinf(angle)
    axis = vec3_normalize(axis_in)
    one_minus_c = f32(1.0 - c)
    temp = (f32(one_minus_c * axis[0]), f32(one_minus_c * axis[1]), f32(one_minus_c * axis[2]))
    r00 = f32(c + f32(temp[0] * axis[0]))
    r01 = f32(f32(temp[0] * axis[1]) + f32(s * axis[2]))
    r02 = f32(f32(temp[0] * axis[2]) - f32(s * axis[1]))
    r10 = f32(f32(temp[1] * axis[0]) - f32(s * axis[2]))
    r11 = f32(c + f32(temp[1] * axis[1]))
    r12 = f32(f32(temp[1] * axis[2]) + f32(s * axis[0]))
    r20 = f32(f32(temp[2] * axis[0]) + f32(s * axis[1]))
    r21 = f32(f32(temp[2] * axis[1]) - f32(s * axis[0]))
    r22 = f32(c + f32(temp[2] * axis[2]))

    def column(a, b, d):
        return v4_add(v4_add(v4_scale(m[0], a), v4_scale(m[1], b)), v4_scale(m[2], d))

    return (column(r00, r01, r02), column(r10, r11, r12), column(r20, r21, r22), m[3])


def glm_translate(m, v):
    moved = v4_add(v4_add(v4_add(v4_scale(m[0], v[0]), v4_scale(m[1], v[1])),
                          v4_scale(m[2], v[2])), m[3])
    return (m[0], m[1], m[2], moved)


def mat_mul(a, b):
    def column(bc):
        return v4_add(v4_add(v4_add(v4_scale(a[0], bc[0]), v4_scale(a[1], bc[1])),
                             v4_scale(a[2], bc[2])), v4_scale(a[3], bc[3]))

    return tuple(column(bc) for bc in b)


def mat_vec(m, v):
    """(m0 * v0 + m1 * v1) + (m2 * v2 + m3 * v3), as GLM pairs them."""
    return v4_add(v4_add(v4_scale(m[0], v[0]), v4_scale(m[1], v[1])),
                  v4_add(v4_scale(m[2], v[2]), v4_scale(m[3], v[3])))


TORUS_TUBE = f32(0.15)
TORUS_OUTER = 0.5
TORUS_SPINE = f32(TORUS_OUTER - TORUS_TUBE)


def torus_cells(nx, ny):
    full_turn = f32(2.0 * PI_F)
    d_theta = f32(fdiv(full_turn, float(nx)))
    d_phi = f32(fdiv(full_turn, float(ny)))
    z_axis = (0.0, 0.0, 1.0)
    y_axis = (0.0, 1.0, 0.0)
    p = (TORUS_TUBE, 0.0, 0.0, 1.0)
    o = (0.0, 0.0, 0.0, 1.0)
    phi = 0.0
    for _ in range(ny):
        theta = 0.0
        for _ in range(nx):
            t0 = mat_vec(glm_rotate(IDENTITY, theta, z_axis), p)
            t1 = mat_vec(glm_rotate(IDENTITY, f32(theta + d_theta), z_axis), p)
            t = glm_translate(IDENTITY, (TORUS_SPINE, 0.0, 0.0))
            w0 = mat_mul(glm_rotate(IDENTITY, phi, y_axis), t)
            w1 = mat_mul(glm_rotate(IDENTITY, f32(phi + d_phi), y_axis), t)
            s0 = mat_vec(w0, o)
            a = mat_vec(w0, t0)
            b = mat_vec(w0, t1)
            s1 = mat_vec(w1, o)
            c = mat_vec(w1, t0)
            d = mat_vec(w1, t1)
            yield s0, a, b, s1, c, d
            theta = f32(theta + d_theta)
        phi = f32(phi + d_phi)


def torus(out, pass_name, nx, ny):
    out.push()
    out.call("glRotatef", 90.0, 1.0, 0.0, 0.0)
    if pass_name == "draw":
        out.begin("GL_TRIANGLES")
        for s0, a, b, s1, c, d in torus_cells(nx, ny):
            for x, s in ((d, s1), (b, s0), (a, s0), (c, s1), (d, s1), (a, s0)):
                n = v4_sub(x, s)
                out.normalize_normal(n[0], n[1], n[2])
                out.call("glVertex3d", x[0], x[1], x[2])
        out.end()
    else:
        length = f32(0.1)
        out.begin("GL_LINES")
        for s0, a, b, s1, c, d in torus_cells(nx, ny):
            for x, s in ((a, s0), (b, s0), (d, s1), (d, s1), (c, s1), (a, s0)):
                n = vec4_normalize(v4_sub(x, s))
                out.call("glVertex4fv", *x)
                out.call("glVertex4fv", *v4_add(x, v4_scale(n, length)))
        out.end()
    out.pop()


SHAPES = {"cube": cube, "cylinder": cylinder, "cone": cone, "sphere": sphere, "torus": torus}
PASSES = ("draw", "normals")


def trace(shape, pass_name, nx=10, ny=10):
    """The call stream, one line each, of one pass of one primitive at the given counts."""
    out = Stream()
    SHAPES[shape](out, pass_name, nx, ny)
    return out.lines


def main(argv):
    usage = "usage: reference_streams.py trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]"
    if len(argv) not in (3, 5) or argv[0] != "trace" or argv[1] not in SHAPES or argv[2] not in PASSES:
        print(usage, file=sys.stderr)
        return 2
    counts = [int(a) for a in argv[3:5]] if len(argv) == 5 else [10, 10]
    sys.stdout.write("".join(line + "\n" for line in trace(argv[1], argv[2], *counts)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
