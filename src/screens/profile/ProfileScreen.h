#pragma once
#include <QCoroTask>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

class AuthProvider;
class ListPage;
class LoginHistoryTableModel;
class ProfileState;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordTableView;
class RemotePhoto;
struct UserModel;

// The signed-in user's own account page: details with a photo, the password change, the
// sign-in history and the two account actions. Owns its state object.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    // The widest the page's column grows; a wider window centres it.
    static constexpr int maxContentWidth = 1400;

    ProfileScreen(AuthProvider &auth, ProfileState *state, QWidget *parent = nullptr);
    ~ProfileScreen() override;

    // How "Switch Account / Re-login" opens the sign-in page over the frame; set by the
    // page factory, since a page never builds another area's screen.
    static void setSignInOpener(std::function<void(QWidget *context)> opener);

    // The picture source rule of the avatar: a picked file first, then the stored photo when
    // it is a data or web address. A path the server names is never read from this disk.
    enum class PhotoSource { none, picked, data, web };
    static PhotoSource photoSourceFor(const std::optional<QString> &picked, const std::optional<QString> &stored);

    ProfileState &state() const { return *m_state; }
    QCoro::Task<void> updateProfile();
    QCoro::Task<void> changePassword();
    QCoro::Task<void> pickPhoto();
    // A picked picture (from the photo choice, or a test).
    bool usePickedPhoto(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildDetailsCard(QWidget *parent);
    QWidget *buildPasswordCard(QWidget *parent);
    QWidget *buildHistoryCard(QWidget *parent);
    QWidget *buildAccountActions(QWidget *parent);
    QLineEdit *addField(QWidget *card, class QVBoxLayout *column, const QString &label, const QString &hint,
                        const QString &objectName);
    void refresh();
    void refreshAvatar();
    void fillFromProfile();
    void arrange();
    void showAvatar(const QPixmap &picture);

    AuthProvider &m_auth;
    ProfileState *m_state;
    QGridLayout *m_cards = nullptr;
    QWidget *m_detailsCard = nullptr;
    QWidget *m_passwordCard = nullptr;
    QLabel *m_roleChip = nullptr;
    QLabel *m_avatar = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QPushButton *m_updateButton = nullptr;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
    QPushButton *m_passwordButton = nullptr;
    QLabel *m_recordCount = nullptr;
    QPushButton *m_refreshHistory = nullptr;
    ListPage *m_history = nullptr;
    LoginHistoryTableModel *m_historyModel = nullptr;
    RemotePhoto *m_remotePhoto = nullptr;
    std::optional<QString> m_pickedPath;
    QString m_shownPhotoKey;
    int m_sideBySide = -1;
};
