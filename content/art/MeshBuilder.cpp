/*
 * Collects coloured triangles and turns them into a Mesh. Shapes work out corners in local
 * coordinates and send them through placed(), which applies the transform and keeps the faces
 * outward, to triangle(), which stores them. The round shapes other than the sphere all end up in
 * lathe(). corners_ and colours_ stay in step, three entries per triangle, and the other methods
 * rely on that grouping. deform() and recolour() change only what has been added so far, so call
 * them after the shapes concerned and before build().
 */
#include "content/art/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::art {

namespace {

constexpr float kTwoPi = 2.0f * engine::math::kPi;

// A negative determinant means the transform flips handedness, as a scale of -1 on one axis does.
// Corner order then has to be swapped, or the faces would look inward.
bool isMirror(const glm::mat4& at) {
  return glm::determinant(glm::mat3(at)) < 0.0f;
}

glm::vec3 apply(const glm::mat4& at, const glm::vec3& p) {
  return glm::vec3(at * glm::vec4(p, 1));
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. A
// counter-clockwise unit square gives 1. extrude needs only the sign.
float signedArea(const std::vector<glm::vec2>& poly) {
  float a = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2& p = poly[i];
    const glm::vec2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

// Positive when b lies counter-clockwise from a, zero when the two are parallel.
float cross2(const glm::vec2& a, const glm::vec2& b) {
  return a.x * b.y - a.y * b.x;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool insideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b,
                    const glm::vec2& c) {
  return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f &&
         cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon into counter-clockwise triangles.
std::vector<std::array<size_t, 3>> triangulate(const std::vector<glm::vec2>& poly) {
  std::vector<std::array<size_t, 3>> out;
  // Holds the indices of the vertices not yet clipped. The triangles refer to positions in `poly`,
  // not in this shrinking list.
  std::vector<size_t> left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = i;
  size_t guard = 0;
  while (left.size() > 3 && guard < poly.size() * poly.size()) {
    ++guard;
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      const size_t ia = left[(i + left.size() - 1) % left.size()];
      const size_t ib = left[i];
      const size_t ic = left[(i + 1) % left.size()];
      const glm::vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
      // Straight corners are skipped too, since a triangle cut there would have no area.
      if (cross2(b - a, c - b) <= 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (size_t j : left)
        if (j != ia && j != ib && j != ic && insideTriangle(poly[j], a, b, c)) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      out.push_back({ia, ib, ic});
      // Removing the tip shifts the later entries, so the scan breaks off and starts again from
      // the first remaining vertex.
      left.erase(left.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: give up on the rest rather than loop
  }
  // The last three vertices form the final triangle, so a simple outline of n points gives n - 2;
  // the seven-point arrow of the turn sign gives 5.
  if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
  return out;
}

// A frame whose +y runs from a to b, without mirroring.
glm::mat4 alongSegment(const glm::vec3& a, const glm::vec3& b) {
  // The points must differ, as a zero vector cannot be normalised. tube and capsule check the
  // length before calling.
  const glm::vec3 dir = glm::normalize(b - a);
  // The helper must not be parallel to the direction, or the cross product would vanish.
  // Near-vertical segments therefore use the x axis instead of y.
  const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 x = glm::normalize(glm::cross(dir, helper));
  // Crossing in this order gives a determinant of +1, so the frame does not flip the faces of what
  // is placed in it.
  const glm::vec3 z = glm::cross(x, dir);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x, 0);
  m[1] = glm::vec4(dir, 0);
  m[2] = glm::vec4(z, 0);
  m[3] = glm::vec4(a, 1);
  return m;
}

}  // namespace

glm::mat4 place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  return engine::math::trs(position, engine::math::fromEuler(eulerDegrees), scale);
}

// An amount of 0 keeps the colour and 1 gives black; 0.35 leaves 65% of each channel. Alpha is
// unchanged.
glm::vec4 shade(const glm::vec4& colour, float amount) {
  return glm::vec4(glm::vec3(colour) * (1.0f - amount), colour.w);
}

// Alpha comes from `colour` whatever t is; only the other three channels move toward `other`.
glm::vec4 blend(const glm::vec4& colour, const glm::vec4& other, float t) {
  return glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(other), t), colour.w);
}

// The face looks toward the side from which a, b, c run counter-clockwise. The colour is stored
// once per corner to keep both lists equally long.
void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec4& colour) {
  corners_.insert(corners_.end(), {a, b, c});
  colours_.insert(colours_.end(), {colour, colour, colour});
}

// Give the corners in order around the edge. The split runs from a to c, so four corners that are
// not in one plane fold along that diagonal.
void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d, const glm::vec4& colour) {
  triangle(a, b, c, colour);
  triangle(a, c, d, colour);
}

// Two faces over the same corners with opposite winding, so a thin sheet shows from both sides and
// each side can have its own colour.
void MeshBuilder::doubleTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                 const glm::vec4& front, const glm::vec4& back) {
  triangle(a, b, c, front);
  triangle(a, c, b, back);
}

// The back order a, d, c, b is split along a to c just like the front, so the two sides coincide
// even when the quad is bent.
void MeshBuilder::doubleQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                             const glm::vec3& d, const glm::vec4& front, const glm::vec4& back) {
  quad(a, b, c, d, front);
  quad(a, d, c, b, back);
}

// All solid shapes pass through here. Swapping the last two corners undoes the reversal caused by
// a mirroring transform. The caller supplies `mirrored` so that the determinant is computed once
// per shape, not per triangle.
void MeshBuilder::placed(const glm::mat4& at, bool mirrored, const glm::vec3& a, const glm::vec3& b,
                         const glm::vec3& c, const glm::vec4& colour) {
  if (mirrored)
    triangle(apply(at, a), apply(at, c), apply(at, b), colour);
  else
    triangle(apply(at, a), apply(at, b), apply(at, c), colour);
}

void MeshBuilder::box(const glm::mat4& at, const glm::vec3& size, const glm::vec4& colour) {
  const bool mirrored = isMirror(at);
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);  // cross(u, v) == n: the corners below face out
    // `n`, `u` and `v` are unit axes, so each corner has components of +1 or -1, and multiplying
    // by the half size puts it on the box. The box is centred on the origin of `at`.
    const glm::vec3 p[4] = {(n - u - v) * h, (n + u - v) * h, (n + u + v) * h, (n - u + v) * h};
    placed(at, mirrored, p[0], p[1], p[2], colour);
    placed(at, mirrored, p[0], p[2], p[3], colour);
  }
}

void MeshBuilder::cylinder(const glm::mat4& at, float radius, float height, int segments,
                           const glm::vec4& colour) {
  frustum(at, radius, radius, height, segments, colour);
}

// Stands on local y = 0 and grows toward +y, so `at` places the base and not the middle. A radius
// above 0 gets a flat cap from lathe.
void MeshBuilder::frustum(const glm::mat4& at, float bottomRadius, float topRadius, float height,
                          int segments, const glm::vec4& colour) {
  lathe(at, {{bottomRadius, 0.0f, colour}, {topRadius, height, colour}}, segments);
}

// With a top radius of 0 one triangle of each side quad collapses to a line; build() drops those.
void MeshBuilder::cone(const glm::mat4& at, float radius, float height, int segments,
                       const glm::vec4& colour) {
  frustum(at, radius, 0.0f, height, segments, colour);
}

void MeshBuilder::tube(const glm::mat4& at, const glm::vec3& a, const glm::vec3& b, float radiusA,
                       float radiusB, int segments, const glm::vec4& colour) {
  const float length = glm::length(b - a);
  // Coinciding ends give no direction for alongSegment, so nothing is added.
  if (length <= 1e-6f) return;
  frustum(at * alongSegment(a, b), radiusA, radiusB, length, segments, colour);
}

void MeshBuilder::capsule(const glm::mat4& at, const glm::vec3& a, const glm::vec3& b,
                          float radiusA, float radiusB, int segments, const glm::vec4& colour) {
  const float length = glm::length(b - a);
  if (length <= 1e-6f) return;
  // Each end is a short cone reaching 0.7 of its radius beyond the segment, not a true hemisphere.
  // With length 1 and both radii 0.1 the shape spans -0.07 to 1.07.
  lathe(at * alongSegment(a, b),
        {{0.0f, -radiusA * 0.7f, colour},
         {radiusA, 0.0f, colour},
         {radiusB, length, colour},
         {0.0f, length + radiusB * 0.7f, colour}},
        segments);
}

void MeshBuilder::sphere(const glm::mat4& at, float radius, int subdivisions,
                         const glm::vec4& colour) {
  // Starts from an icosahedron, whose corners are built from the golden ratio t and then pulled
  // onto the unit sphere. The radius is applied only at the end.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (glm::vec3& p : v) p = glm::normalize(p);
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::vector<std::array<glm::vec3, 3>> tris;
  for (const auto& f : faces) {
    std::array<glm::vec3, 3> tri = {v[size_t(f[0])], v[size_t(f[1])], v[size_t(f[2])]};
    // Wind each face outward from the centre rather than trusting a table's convention.
    if (glm::dot(glm::cross(tri[1] - tri[0], tri[2] - tri[0]), tri[0]) < 0.0f)
      std::swap(tri[1], tri[2]);
    tris.push_back(tri);
  }
  // Each round splits a triangle into four and pushes the edge midpoints out to the sphere, giving
  // 20, 80 and then 320 faces. The new triangles keep their parent's winding.
  for (int s = 0; s < subdivisions; ++s) {
    std::vector<std::array<glm::vec3, 3>> next;
    next.reserve(tris.size() * 4);
    for (const auto& [a, b, c] : tris) {
      const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c),
                      ca = glm::normalize(c + a);
      next.push_back({a, ab, ca});
      next.push_back({ab, b, bc});
      next.push_back({ca, bc, c});
      next.push_back({ab, bc, ca});
    }
    tris = std::move(next);
  }
  const bool mirrored = isMirror(at);
  for (const auto& [a, b, c] : tris)
    placed(at, mirrored, a * radius, b * radius, c * radius, colour);
}

// The bottom is centred on the origin at y = 0, and the slope rises from the edge at -z to full
// height at +z.
void MeshBuilder::wedge(const glm::mat4& at, const glm::vec3& size, const glm::vec4& colour) {
  const bool mirrored = isMirror(at);
  const float w = size.x * 0.5f, h = size.y, l = size.z * 0.5f;
  const glm::vec3 A(-w, 0, -l), B(w, 0, -l), C(w, 0, l), D(-w, 0, l), E(-w, h, l), F(w, h, l);
  placed(at, mirrored, A, B, C, colour);  // bottom
  placed(at, mirrored, A, C, D, colour);
  placed(at, mirrored, A, E, F, colour);  // slope
  placed(at, mirrored, A, F, B, colour);
  placed(at, mirrored, D, C, F, colour);  // tall end
  placed(at, mirrored, D, F, E, colour);
  placed(at, mirrored, A, D, E, colour);  // sides
  placed(at, mirrored, B, F, C, colour);
}

void MeshBuilder::extrude(const glm::mat4& at, const std::vector<glm::vec2>& outline, float depth,
                          const glm::vec4& capColour, const glm::vec4& sideColour) {
  // Fewer than three points enclose no area, so nothing is added.
  if (outline.size() < 3) return;
  std::vector<glm::vec2> poly = outline;
  // Accepts outlines wound either way. Ear clipping, the caps and the side walls below all assume
  // counter-clockwise order.
  if (signedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  const bool mirrored = isMirror(at);
  const float zf = depth * 0.5f, zb = -depth * 0.5f;
  // The shape is centred on z = 0. The cap at -z takes its corners in reverse so that it faces
  // away from the one at +z.
  for (const auto& [i, j, k] : triangulate(poly)) {
    placed(at, mirrored, {poly[i], zf}, {poly[j], zf}, {poly[k], zf}, capColour);
    placed(at, mirrored, {poly[i], zb}, {poly[k], zb}, {poly[j], zb}, capColour);
  }
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2& p = poly[i];
    const glm::vec2& q = poly[(i + 1) % poly.size()];
    // With a counter-clockwise outline the outside lies to the right of each edge, which is where
    // this corner order faces. The modulo above closes the wall from the last point to the first.
    placed(at, mirrored, {p, zf}, {p, zb}, {q, zb}, sideColour);
    placed(at, mirrored, {p, zf}, {q, zb}, {q, zf}, sideColour);
  }
}

// Turns the profile around the local y axis. List the points from bottom to top, because a
// descending profile would turn the side faces inward.
void MeshBuilder::lathe(const glm::mat4& at, const std::vector<ProfilePoint>& profile,
                        int segments) {
  if (profile.size() < 2 || segments < 3) return;
  const bool mirrored = isMirror(at);
  auto point = [&](size_t j, int i) {
    // The modulo makes the last column use angle 0 again, so the seam closes on identical
    // coordinates instead of ones a rounding error apart.
    const float a = kTwoPi * float(i % segments) / float(segments);
    return glm::vec3(profile[j].radius * std::cos(a), profile[j].y,
                     profile[j].radius * std::sin(a));
  };
  for (size_t j = 0; j + 1 < profile.size(); ++j)
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 a = point(j, i), b = point(j + 1, i), c = point(j + 1, i + 1),
                      d = point(j, i + 1);
      // The lower point of each pair gives the band its colour.
      placed(at, mirrored, a, b, c, profile[j].colour);
      placed(at, mirrored, a, c, d, profile[j].colour);
    }
  const ProfilePoint& first = profile.front();
  const ProfilePoint& last = profile.back();
  for (int i = 0; i < segments; ++i) {
    // An end with a radius above 0 is closed by a fan of triangles from the axis; one at radius 0
    // is already closed. The top cap takes the colour of the band below it, the second-to-last
    // point's.
    if (first.radius > 0.0f)
      placed(at, mirrored, {0, first.y, 0}, point(0, i), point(0, i + 1), first.colour);
    if (last.radius > 0.0f) {
      const size_t n = profile.size() - 1;
      placed(at, mirrored, {0, last.y, 0}, point(n, i + 1), point(n, i),
             profile[profile.size() - 2].colour);
    }
  }
}

// Joins successive cross-sections with a skin and closes both ends. Every ring needs at least as
// many points as the first, since its count is used to index them all. For outward faces, rings
// that advance along +z list their points clockwise, with x to the right and y up.
void MeshBuilder::loft(const glm::mat4& at, const std::vector<std::vector<glm::vec3>>& rings,
                       const std::vector<glm::vec4>& bandColours, const glm::vec4& capColour) {
  if (rings.size() < 2 || rings[0].size() < 3) return;
  const size_t k = rings[0].size();
  const bool mirrored = isMirror(at);
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (size_t j = 0; j < k; ++j) {
      const size_t n = (j + 1) % k;
      // Colour j runs the whole length between points j and j + 1 of the rings. A shorter list
      // repeats, so a single entry covers every side, and an empty one falls back to the cap
      // colour.
      const glm::vec4& colour =
          bandColours.empty() ? capColour : bandColours[j % bandColours.size()];
      placed(at, mirrored, rings[r][j], rings[r + 1][j], rings[r + 1][n], colour);
      placed(at, mirrored, rings[r][j], rings[r + 1][n], rings[r][n], colour);
    }
  auto centroid = [](const std::vector<glm::vec3>& ring) {
    glm::vec3 c(0.0f);
    for (const glm::vec3& p : ring) c += p;
    return c / float(ring.size());
  };
  // The caps fan out from the average of the ring's points, so each edge of an end ring should be
  // visible from there. Otherwise the fan would spill over the outline.
  const glm::vec3 c0 = centroid(rings.front()), c1 = centroid(rings.back());
  for (size_t j = 0; j < k; ++j) {
    const size_t n = (j + 1) % k;
    placed(at, mirrored, c0, rings.front()[j], rings.front()[n], capColour);
    placed(at, mirrored, c1, rings.back()[n], rings.back()[j], capColour);
  }
}

// Copies the triangles of `other` with their colours. `other` must be a different builder, since
// appending one to itself would lengthen the list this loop is walking.
void MeshBuilder::append(const MeshBuilder& other, const glm::mat4& at) {
  const bool mirrored = isMirror(at);
  // Reading the first corner's colour is enough because triangle() and recolour() give all three
  // corners the same one.
  for (size_t t = 0; t + 2 < other.corners_.size(); t += 3)
    placed(at, mirrored, other.corners_[t], other.corners_[t + 1], other.corners_[t + 2],
           other.colours_[t]);
}

// The same copy, but with one colour replacing those of `other`, for reusing a shape in another
// tint.
void MeshBuilder::append(const MeshBuilder& other, const glm::mat4& at, const glm::vec4& colour) {
  const bool mirrored = isMirror(at);
  for (size_t t = 0; t + 2 < other.corners_.size(); t += 3)
    placed(at, mirrored, other.corners_[t], other.corners_[t + 1], other.corners_[t + 2], colour);
}

void MeshBuilder::deform(const std::function<glm::vec3(const glm::vec3&)>& move) {
  // Neighbouring triangles hold their own copies of a shared corner. `move` must therefore return
  // the same result for the same point, or the surface tears open.
  for (glm::vec3& p : corners_) p = move(p);
}

void MeshBuilder::recolour(
    const std::function<glm::vec4(const glm::vec3& centre, const glm::vec4& colour)>& paint) {
  for (size_t t = 0; t + 2 < corners_.size(); t += 3) {
    // `paint` sees the middle of the triangle and its present colour, and is asked once per
    // triangle, so a triangle never ends up with mixed colours.
    const glm::vec4 c =
        paint((corners_[t] + corners_[t + 1] + corners_[t + 2]) / 3.0f, colours_[t]);
    colours_[t] = colours_[t + 1] = colours_[t + 2] = c;
  }
}

// Copies out of the builder without changing it, so more shapes can be added and build() called
// again for another mesh.
std::shared_ptr<engine::render::Mesh> MeshBuilder::build() const {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec4> colours;
  std::vector<uint32_t> indices;
  positions.reserve(corners_.size());
  colours.reserve(corners_.size());
  indices.reserve(corners_.size());
  for (size_t t = 0; t + 2 < corners_.size(); t += 3) {
    const glm::vec3 n = glm::cross(corners_[t + 1] - corners_[t], corners_[t + 2] - corners_[t]);
    // The squared length of the cross product is four times the squared area, so this drops
    // triangles below about 5e-8 in area. They would have no usable normal.
    if (glm::dot(n, n) < 1e-14f) continue;  // slivers at poles and tips
    for (size_t c = 0; c < 3; ++c) {
      // Each triangle gets three vertices of its own, so the indices simply count up. Sharing
      // vertices would blend the colours of neighbouring faces.
      indices.push_back(uint32_t(positions.size()));
      positions.push_back(corners_[t + c]);
      colours.push_back(colours_[t + c]);
    }
  }
  auto mesh = std::make_shared<engine::render::Mesh>();
  mesh->setPositions(std::move(positions));
  mesh->setColors(std::move(colours));
  mesh->setIndices(std::move(indices));
  mesh->makeFlatShaded();
  return mesh;
}

}  // namespace content::art
