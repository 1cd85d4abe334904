// Every web address the program opens or shows, in one place. The maker has no real site yet: its
// pages live under a reserved example domain until one exists.
#pragma once

// The target game's page on the Pogo portal ("Rooms" menu).
inline constexpr char kGamePageUrl[] = "https://www.pogo.com/games/glimmerix";

// The maker's pages: the home page (About box, web-site link), the contact-support page (About
// box, contact link; a web form, so no mail program is needed), the forum ("Website" in the Help
// menu) and the feature-request form ("Request a feature" in the Options menu).
inline constexpr char kHomePageUrl[] = "https://ravoktarvo.example/";
inline constexpr char kSupportPageUrl[] = "https://ravoktarvo.example/support";
inline constexpr char kForumUrl[] = "https://ravoktarvo.example/forum";
inline constexpr char kFeatureRequestUrl[] = "https://ravoktarvo.example/feature-request";

// The two link texts the About box draws: the web address over the home-page link and the support
// e-mail address over the contact link.
inline constexpr char kWebsiteLinkText[] = "www.ravoktarvo.example";
inline constexpr char kSupportEmailText[] = "support@ravoktarvo.example";
