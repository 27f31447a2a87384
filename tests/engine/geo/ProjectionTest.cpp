/*
 * Checks the projection and distance functions against known values. Positions go to tile
 * coordinates and back, longitudes wrap into one turn, and distances are compared in metres in
 * both directions.
 */
#include <gtest/gtest.h>

#include "engine/geo/Geodesy.h"
#include "engine/geo/WebMercator.h"

namespace {

using engine::geo::GeoPosition;
namespace WebMercator = engine::geo::WebMercator;

struct ProjectionCase {
  const char* name;
  GeoPosition position;
  double zoom;
  // Counted from the north-west corner of the world, x eastward and y southward, 2^zoom tiles
  // across.
  glm::dvec2 tile;
};

// At zoom 3 the world is 8 tiles wide, so the far corner is (8, 8). For Lyon, x is (4.85 + 180) /
// 360 x 32768 = 16825.4578.
TEST(WebMercator, ProjectsPositionsToTileCoordinates) {
  const ProjectionCase cases[] = {
      {"origin", {0, 0}, 0, {0.5, 0.5}},
      {"north-west corner", {-180, WebMercator::kMaxLatitude}, 3, {0, 0}},
      {"south-east corner", {180, -WebMercator::kMaxLatitude}, 3, {8, 8}},
      {"Lyon at zoom 15", {4.85, 45.76}, 15, {16825.457778, 11688.981563}},
      {"beyond the pole is clamped", {0, 89.9}, 1, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::dvec2 tile = WebMercator::ToTile(c.position, c.zoom);
    EXPECT_NEAR(tile.x, c.tile.x, 1e-6);
    EXPECT_NEAR(tile.y, c.tile.y, 1e-6);
  }
}

// The zoom is fractional and the places lie on both sides of the equator and of Greenwich, so a
// lost sign would show.
TEST(WebMercator, TileCoordinatesGiveThePositionBack) {
  for (GeoPosition position : {GeoPosition{4.85, 45.76}, GeoPosition{-73.9857, 40.7484}, GeoPosition{151.2, -33.9}}) {
    const GeoPosition back = WebMercator::FromTile(WebMercator::ToTile(position, 17.5), 17.5);
    EXPECT_NEAR(back.longitude, position.longitude, 1e-9);
    EXPECT_NEAR(back.latitude, position.latitude, 1e-9);
  }
}

// The range includes -180 but not 180, which is why 180 itself changes sign.
TEST(WebMercator, WrapsLongitudesIntoOneTurn) {
  EXPECT_DOUBLE_EQ(WebMercator::WrapLongitude(190), -170);
  EXPECT_DOUBLE_EQ(WebMercator::WrapLongitude(-190), 170);
  EXPECT_DOUBLE_EQ(WebMercator::WrapLongitude(180), -180);
  EXPECT_DOUBLE_EQ(WebMercator::WrapLongitude(4.85), 4.85);
}

struct DistanceCase {
  const char* name;
  GeoPosition a, b;
  double metres;
  double tolerance;
};

// Half a great circle is pi x R, so 20015114.4 metres means a radius of about 6371008.8. At Lyon
// 111.195 shrinks by cos(45.76), about 0.698, to 77.577.
TEST(Geodesy, DistanceIsTheGreatCircleOnTheMeanSphere) {
  const DistanceCase cases[] = {
      {"same place", {4.85, 45.76}, {4.85, 45.76}, 0, 0},
      {"0.001 degree of latitude", {0, 0}, {0, 0.001}, 111.195, 0.001},
      {"0.001 degree of longitude on the equator", {0, 0}, {0.001, 0}, 111.195, 0.001},
      {"0.001 degree of longitude at Lyon shrinks with the cosine", {4.85, 45.76}, {4.851, 45.76}, 77.577, 0.001},
      {"Paris to London", {2.3522, 48.8566}, {-0.1276, 51.5072}, 343530.3, 0.5},
      {"half the world", {0, 0}, {180, 0}, 20015114.4, 0.5},
      {"across the antimeridian", {179.9995, 0}, {-179.9995, 0}, 111.195, 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(engine::geo::DistanceMetres(c.a, c.b), c.metres, c.tolerance);
    EXPECT_NEAR(engine::geo::DistanceMetres(c.b, c.a), c.metres, c.tolerance) << "symmetric";
  }
}

}  // namespace
