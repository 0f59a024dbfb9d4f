// The update check against a small HTTP server of our own on 127.0.0.1.
#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/mstream.h>

#include "app/domain_option.h"
#include "gui_test.h"
#include "support/backup_builder.h"
#include "window/update_check.h"

namespace {

// Serves one HTTP response to one request, then closes.
class OneShotServer {
public:
    // The constructor returns with the socket already bound and listening, so a client may connect
    // at once, even before the worker reaches accept: the kernel holds the connection in the
    // backlog. The body is copied into the worker's lambda, so the caller's string need not
    // outlive the call.
    explicit OneShotServer(const std::string &body)
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still zero here, which makes the kernel pick a free one.
        // getsockname then reads back the choice, and ntohs turns it into host order for building
        // the URL.
        bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener, 1);
        worker = std::thread([this, body] {
            int client = accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            // One read is enough because the request is discarded: every path gets the same
            // answer.
            char request[2048];
            (void)!read(client, request, sizeof request);
            std::string response = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body;
            (void)!write(client, response.data(), response.size());
            close(client);
        });
    }
    ~OneShotServer()
    {
        // If no client ever came, the worker is still blocked in accept. The shutdown wakes it
        // with an error, so it returns and the join below can finish.
        shutdown(listener, SHUT_RDWR);
        close(listener);
        worker.join();
    }
    int port = 0;

private:
    int listener;
    std::thread worker;
};

// A top window that keeps the update results queued to it.
class ResultWindow : public wxFrame {
public:
    ResultWindow() : wxFrame(nullptr, wxID_ANY, "results")
    {
        Bind(UpdateResultEvent, [this](wxCommandEvent &event) { results.push_back(event.GetString()); });
        wxTheApp->SetTopWindow(this);
    }
    std::vector<wxString> results;
};

class UpdateTest : public testing::Test {
protected:
    // The message shown for an update check against updateBase.
    wxString Check(const std::string &updateBase, bool &offer)
    {
        // The address under test goes into the e element; the other values are fixed filler for
        // this test.
        std::ofstream(dir.Path() + "option.cfg") << "<o><v><a>h</a><b/><c>s</c><d/><e>" << updateBase
                                                << "</e><f>http://product</f><g/></v></o>";
        DomainOption option(dir.Path() + "option.cfg");
        option.Load();
        // The global points at a local object during the check, so it must be put back before this
        // function returns.
        DomainOption *saved = gDomainOption;
        gDomainOption = &option;
        ResultWindow *window = new ResultWindow;
        CheckForUpdate();
        Yield(3);
        gDomainOption = saved;
        // Copied before Destroy, since wxWidgets deletes a top-level window later, while events
        // are processed.
        std::vector<wxString> results = window->results;
        window->Destroy();
        Yield(2);
        EXPECT_EQ(results.size(), 1u);
        // EXPECT_EQ does not stop the function, so an empty list still gets here and must not be
        // indexed.
        return results.empty() ? wxString("(nothing queued)") : UpdateMessage(results[0], offer);
    }
    wxString Served(const std::string &body, bool &offer)
    {
        // The server is a local, so it outlives the whole check and is joined only after the
        // message has been built.
        OneShotServer server(body);
        return Check("http://127.0.0.1:" + std::to_string(server.port) + "/morlan", offer);
    }
    test::TempDir dir;
};

const char kFailed[] = "Update failed!Please check if the network is available.";

TEST_F(UpdateTest, MessagesForEachAnswerOfTheServer)
{
    bool offer = false;
    EXPECT_EQ(Served("<products><p name=\"Other\" v=\"9.9\"/><p id=\"Corvane Morlan\" version=\"2.1.4\"/></products>",
                     offer),
              "A new version of Corvane Morlan(2.1.4) is available. Click Yes to open download page.");
    EXPECT_TRUE(offer);
    EXPECT_EQ(Served("<r><p a=\"Corvane Morlan\" b=\"2.1.3\"/></r>", offer),
              "This version of Corvane Morlan(2.1.3) is the latest version.");
    // The check before left offer true, so this also shows that it is cleared when there is
    // nothing newer.
    EXPECT_FALSE(offer);
    EXPECT_EQ(Served("<r><p a=\"corvane morlan\" b=\"3.0\"/></r>", offer), kFailed);
    // The same two attributes as a good entry but in swapped order: position decides which is the
    // name and which the version, not the attribute names.
    EXPECT_EQ(Served("<r><p version=\"2.1.4\" name=\"Corvane Morlan\"/></r>", offer), kFailed);
    EXPECT_EQ(Served("not xml at all", offer), kFailed);
    // The later of two entries wins.
    EXPECT_EQ(Served("<r><p a=\"Corvane Morlan\" b=\"9.0\"/><p a=\"Corvane Morlan\" b=\"2.0\"/></r>", offer),
              "This version of Corvane Morlan(2.1.3) is the latest version.");
}

TEST_F(UpdateTest, ServerDownFailsQuickly)
{
    int port;
    {
        // Borrows a port the kernel just handed out; leaving the block closes the listener, so the
        // check below meets a refused connection.
        OneShotServer closed("");
        port = closed.port;
    }
    bool offer = false;
    EXPECT_EQ(Check("http://127.0.0.1:" + std::to_string(port) + "/morlan", offer), kFailed);
}

TEST(UpdateCheck, NoAddressQueuesNothing)
{
    // Load is never called on this option, so it holds no update address.
    DomainOption empty("/nonexistent/option.cfg");
    DomainOption *saved = gDomainOption;
    gDomainOption = &empty;
    ResultWindow *window = new ResultWindow;
    CheckForUpdate();
    Yield(2);
    EXPECT_TRUE(window->results.empty());
    gDomainOption = saved;
    window->Destroy();
    Yield(2);
}

TEST(VersionOrder, DottedVersionsCompareByNumber)
{
    // The sign is that of current against latest. 2.1.10 beats 2.1.3 because 10 > 3 as numbers, a
    // missing part counts as 0, a fourth part is ignored, and 2000 ranks level with 999.
    struct Case {
        const char *current, *latest;
        int sign;
    } cases[] = {{"2.1.3", "2.1.4", -1}, {"2.1.3", "2.1.3", 0},  {"2.1.3", "2.1.10", -1}, {"2.10", "2.9", 1},
                 {"2.1", "2.1.0", 0},    {"2.1.3", "3", -1},     {"2.1.3.9", "2.1.3", 0},   {"1.2000", "1.999", 0},
                 {"2.1.3", "2.1.3b", 0}, {"", "0.0.1", -1}};
    for (const Case &c : cases) {
        int result = CompareVersions(c.current, c.latest);
        // Reduces the result to -1, 0 or 1, so CompareVersions may return any magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.current << " vs " << c.latest;
    }
}

} // namespace
