// The X server under test resets whenever its last client disconnects, and refuses
// connections while it does; SFML then aborts the process. With tests running side by
// side, one test's exit can land exactly on another's window creation. Each test
// process therefore connects once at start (retrying through a reset) and stays
// connected, so the server is never left without a client while it runs.
#include "XServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class XServerEnvironment : public testing::Environment {
  public:
    void SetUp() override { hold = std::make_unique<XServerHold>(); }
    void TearDown() override { hold.reset(); }

  private:
    std::unique_ptr<XServerHold> hold;
};

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new XServerEnvironment);

} // namespace
