// One call into each library of build/web-deps, so that a missing object, a wrong build
// option or a library that cannot run in the browser shows before the game links them.
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <imgui.h>
#include <sqlite3.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

// A sphere dropped from 10 m falls under gravity for one second.
void Bullet() {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -10, 0));
  btSphereShape shape(0.5f);
  btVector3 inertia;
  shape.calculateLocalInertia(1.0f, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 10, 0)));
  btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &shape, inertia));
  world.addRigidBody(&body);
  for (int i = 0; i < 60; ++i) world.stepSimulation(1.0f / 60.0f, 0);
  const btScalar y = body.getWorldTransform().getOrigin().getY();
  world.removeRigidBody(&body);
  Check(sizeof(btScalar) == sizeof(float) && y > 4.0f && y < 5.5f, "Bullet: a body falls about 5 m in 1 s");
}

// Runs SQL on db, true when every statement succeeded.
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The integer the query's first row holds, or -1.
int Single(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    value = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  return value;
}

void Sqlite() {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
            Exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER); INSERT INTO t VALUES('a', 41);") &&
            Single(db, "SELECT v + 1 FROM t WHERE k = 'a'") == 42;
  sqlite3_close(db);
  Check(ok && sqlite3_threadsafe() == 0, "SQLite: an in-memory database, single-threaded");

  // A file in WAL mode, as the preferences store keeps it, survives being closed.
  const char* path = "/tmp/check.sqlite";
  ok = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
       Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t(v INTEGER);") &&
       Exec(db, "BEGIN; INSERT INTO t VALUES(7); COMMIT;");
  sqlite3_stmt* mode = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
       sqlite3_step(mode) == SQLITE_ROW &&
       std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
  sqlite3_finalize(mode);
  sqlite3_close(db);
  ok = ok && sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
       Single(db, "SELECT v FROM t") == 7;
  sqlite3_close(db);
  Check(ok, "SQLite: a file database in WAL mode, closed and opened again");
}

// A 2 x 2 picture written as PNG to memory and read back.
void Stb() {
  const unsigned char rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 6};
  std::vector<unsigned char> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  bool ok = stbi_write_png_to_func(append, &png, 2, 2, 4, rgba, 8) != 0;
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
  ok = ok && pixels != nullptr && width == 2 && height == 2 && std::memcmp(pixels, rgba, sizeof rgba) == 0;
  stbi_image_free(pixels);
  Check(ok, "stb: PNG written and read back");
}

// The font atlas goes through libstb's truetype rasteriser and rectangle packer.
void Imgui() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(320, 240);
  unsigned char* atlas = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&atlas, &width, &height);
  // A new window is sized on its first frame and drawn from the second.
  for (int frame = 0; frame < 2; ++frame) {
    ImGui::NewFrame();
    ImGui::Begin("check");
    ImGui::TextUnformatted("web");
    ImGui::End();
    ImGui::Render();
  }
  const bool drawn = ImGui::GetDrawData()->TotalVtxCount > 0;
  ImGui::DestroyContext();
  // The back ends need a window and a WebGL context: linked (through volatile pointers the
  // compiler must keep), not called.
  bool (*volatile sdl)(SDL_Window*, void*) = &ImGui_ImplSDL2_InitForOpenGL;
  bool (*volatile opengl)(const char*) = &ImGui_ImplOpenGL3_Init;
  const bool backends = sdl != nullptr && opengl != nullptr;
  Check(atlas != nullptr && width > 0 && height > 0 && drawn && backends, "imgui: a frame drawn, back ends linked");
}

void Sdl() {
  SDL_version version;
  SDL_GetVersion(&version);
  const bool ok = SDL_Init(0) == 0 && version.major == 2 && version.minor == 26;
  SDL_Quit();
  Check(ok, "SDL2: SDL_Init(0)");
}

void HeaderOnly() {
  const glm::vec3 v = glm::cross(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
  const auto json = nlohmann::json::parse(R"({"z": 1.5})");
  Check(v.z == 1.0f && json.at("z").get<double>() == 1.5, "glm and nlohmann/json");
}

}  // namespace

int main() {
  try {
    Bullet();
    Sqlite();
    Stb();
    Imgui();
    Sdl();
    HeaderOnly();
  } catch (const std::exception& error) {
    Check(false, error.what());
  }
  std::printf("%s\n", failures == 0 ? "every library works" : "some libraries FAILED");
  return failures == 0 ? 0 : 1;
}
