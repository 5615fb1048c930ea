/*
 * Saves a PNG of each users dialog (login, password, user list, one user) for two language bases,
 * 12000 as "cs" and 27000 as "en", under the build's screenshots folder. One TManUsers with two
 * users feeds every dialog. Each pass sets the language base before it builds that pass's dialogs.
 */
#include "mainwindow/users/THesloDialog.h"
#include "mainwindow/users/TManLoginDialog.h"
#include "mainwindow/users/TUserDialog.h"
#include "mainwindow/users/TUsersDialog.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"
#include "users/TManUsers.h"
#include "users/UsersTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace users_test;

// Pictures of the users dialogs in Czech and English, for a person to look at:
// build/screenshots/users-<dialog>-<language>.png.
TEST(UsersScreenshots, DialogsInCzechAndEnglish)
{
    LanguageScope language;
    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const PasswordHasher hasher = FastHasher();
    TManUsers users;
    users.Users = {User("Spr\xE1vce", hasher.Hash("a"), "X       "),
                   User("Pokladn\xED 1", "", " X X  X ", "[03][24]")};

    const std::pair<int, const char *> languages[] = {{12000, "cs"}, {27000, "en"}};
    for (const auto &[base, code] : languages) {
        // The dialogs are built after this line, inside the loop, so each pass creates them with
        // its own language base set.
        Language::Current().SetBase(base);
        auto save = [&](QWidget &w, const char *name) {
            w.show();
            // Lets the shown window handle its pending events before grab() takes its picture.
            QApplication::processEvents();
            const QString path =
                folder + QStringLiteral("/users-%1-%2.png").arg(QLatin1String(name), QLatin1String(code));
            // A failed save names the path, and the loop goes on to the remaining dialogs and
            // language.
            EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
            w.hide();
        };
        TManLoginDialog login(users, SupervisorAccount{});
        login.Prepare("Pokladn\xED 1");
        save(login, "login");

        THesloDialog heslo;
        heslo.Prepare("Pokladn\xED 1", "");
        save(heslo, "password");

        TUsersDialog list(hasher);
        list.Fill(users.Users, "Spr\xE1vce");
        save(list, "users");

        TUserDialog user;
        user.Fill(users.Users[1]);
        save(user, "user");
    }
}
